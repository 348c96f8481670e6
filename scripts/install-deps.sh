#!/usr/bin/env bash
# Installs what Talvenor needs to build, test and run on Debian or Ubuntu.
# Packages already present are skipped, so this is quick on a set-up machine.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum
  qt6-translations-l10n   # Qt's own texts in Korean, built into the editor
  xvfb xauth
  clang-format            # tools/format-check.sh
  strace                  # tests/crash: fails and kills saves at their system calls
  clang libclang-rt-dev   # tools/fuzz.sh: clang with libFuzzer and the sanitizers' runtimes
  # tools/windows-qt.sh, windows-tests.sh, windows-package.sh: Qt built from
  # Debian's source for Windows, the programs and their tests under Wine
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 fonts-wine
  dpkg-dev xz-utils debian-archive-keyring qt6-base-dev-tools zip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get (unattended upgrades) may hold the package system's lock:
# wait for it rather than fail.
. "$(dirname "$0")/../tools/apt-lock.sh"
with_apt_lock $sudo apt-get "${APT_LOCK_OPTIONS[@]}" update -qq
with_apt_lock $sudo apt-get "${APT_LOCK_OPTIONS[@]}" install -y -qq --no-install-recommends "${missing[@]}"
