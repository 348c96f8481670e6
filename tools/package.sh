#!/usr/bin/env bash
# Builds the Debian package of Talvenor in build-package/ and checks it: the
# files it holds, its fields, lintian's verdict, and the installed programs
# run from a scratch root (the package unpacked with dpkg -x; the package
# itself is not installed). The tools it needs come from apt: those of
# scripts/install-deps.sh, then dpkg-dev, desktop-file-utils and lintian;
# while another apt-get holds the package system's lock, it waits for it (up
# to ten minutes, tools/apt-lock.sh). Non-zero on any failure; the last line
# names the package.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
build=build-package

fail() {
  echo "package.sh: FAILED: $*" >&2
  exit 1
}
step() {
  echo "== $* ($((SECONDS - started)) s)"
}

source tools/apt-lock.sh
with_apt_lock scripts/install-deps.sh
# dpkg-shlibdeps (dpkg-dev) works out the package's library dependencies;
# desktop-file-validate (desktop-file-utils) checks the menu entry; lintian
# checks the package against Debian's policy.
missing=()
for p in dpkg-dev desktop-file-utils lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  with_apt_lock $sudo apt-get "${APT_LOCK_OPTIONS[@]}" update -qq
  with_apt_lock $sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get "${APT_LOCK_OPTIONS[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

step "Building in $build"
# Tests off; cpack must not rebuild everything, only what is built here. The
# compiler and linker flags are Debian's, with every hardening feature
# (stack protector, fortified functions, read-only relocations bound at
# start), as a distribution's build would use.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENOR_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" > /dev/null
cmake --build "$build" -j"$(nproc)" \
  --target talvenor talvenor_sound talvenor-cli talvenor-demo talvenor_desktop_icon talvenor_docs demo_fixture

step "Packing"
rm -f "$build"/talvenor_*.deb
(cd "$build" && cpack > cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack"; }
debs=("$build"/talvenor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one talvenor_*.deb in $build"
deb=${debs[0]}

step "Checking $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = talvenor ] || fail "Package is '$(field Package)'"
version=$(field Version)
upstream=${version%-*}
depends=$(field Depends)
for d in libqt6widgets6 libqt6multimedia6 fonts-nanum; do
  [[ ", $depends" == *", $d"* ]] || fail "Depends lacks $d: $depends"
done

# Every dependency names a package this system can install (nothing is installed).
apt-get install --simulate "./$deb" > "$build/apt-simulate.log" 2>&1 ||
  { cat "$build/apt-simulate.log" >&2; fail "apt cannot install the package's dependencies"; }

# Exactly these files, nothing more: no tests, benchmarks or generators but
# the demo folder's, which gives a player a folder to try the programs on.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch
expected=$(sort <<EOF
./usr/bin/talvenor -> ../lib/$multiarch/talvenor/talvenor
./usr/bin/talvenor-cli
./usr/bin/talvenor-demo
./$libdir/talvenor/libtalvenor_sound.so
./$libdir/talvenor/talvenor
./usr/share/applications/talvenor.desktop
./usr/share/icons/hicolor/128x128/apps/talvenor.png
./usr/share/icons/hicolor/16x16/apps/talvenor.png
./usr/share/icons/hicolor/32x32/apps/talvenor.png
./usr/share/icons/hicolor/48x48/apps/talvenor.png
./usr/share/bash-completion/completions/talvenor-cli
./usr/share/doc/talvenor/changelog.Debian.gz
./usr/share/doc/talvenor/copyright
./usr/share/lintian/overrides/talvenor
./usr/share/mime/packages/talvenor.xml
./usr/share/man/man1/talvenor-cli.1.gz
./usr/share/man/man1/talvenor-demo.1.gz
./usr/share/man/man1/talvenor.1.gz
EOF
)
actual=$(dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's/^([^ ]+ +){5}//' | sort)
[ "$actual" = "$expected" ] || fail "package contents differ from the expected list:
$(diff <(echo "$expected") <(echo "$actual") || true)"

# lintian: no error and no warning. The informational tags below are
# accepted, each for its reason; any other tag fails, so a new one is read
# and either fixed or added here with its reason.
# Warnings that do not apply are overridden in the package itself
# (packaging/lintian-overrides), where a packager sees them and why.
declare -A accepted_info=(
  # CPack strips with plain strip, which keeps the compiler's version note.
  [binary-has-unneeded-section]="the .comment section"
  # A false alarm: the compiler merges string literals that end alike, and
  # lintian reads "befor" out of "before" followed by another text's end.
  [spelling-error-in-binary]="merged string literals"
)
lintian_log=$build/lintian.log
lintian --display-info --fail-on none "$deb" > "$lintian_log" 2>&1 ||
  { cat "$lintian_log" >&2; fail "lintian did not run"; }
while read -r level _ tag _; do
  case $level in
    running) ;;   # "running with root privileges is not recommended!"
    I:) [ -n "${accepted_info[$tag]+set}" ] || fail "lintian: unexpected information tag $tag (see $lintian_log)" ;;
    E: | W:) fail "lintian: $(grep -E '^(E|W): ' "$lintian_log")" ;;
    *) fail "lintian: unexpected output (see $lintian_log)" ;;
  esac
done < "$lintian_log"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg -x "$deb" "$root"

# The menu entry is valid and names a program and an icon the package holds.
desktop=$root/usr/share/applications/talvenor.desktop
# No errors, warnings or hints (two main categories would be one).
validation=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$validation" ] ||
  fail "desktop-file-validate $desktop: $validation"
grep -qx 'Exec=talvenor %f' "$desktop" || fail "the menu entry does not start talvenor"
grep -qx 'Icon=talvenor' "$desktop" || fail "the menu entry does not name the talvenor icon"
# The save files' type is declared, and the menu entry offers to open it.
grep -qx 'MimeType=application/x-velmora-save;' "$desktop" || fail "the menu entry names no save-file type"
mime=$root/usr/share/mime/packages/talvenor.xml
for glob in 'SV0?D.E5S' 'SV0?S.E5S' 'SVCMN.E5S'; do
  grep -q "<glob pattern=\"$glob\"/>" "$mime" || fail "$mime lacks the pattern $glob"
done
for size in 16 32 48 128; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/talvenor.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  [ $(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4)) -eq "$size" ] &&
    [ $(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4)) -eq "$size" ] || fail "$png is not ${size}x${size}"
done

# The completion loads on its own and completes talvenor-cli.
completion=$root/usr/share/bash-completion/completions/talvenor-cli
bash -c 'source "$1" && complete -p talvenor-cli' _ "$completion" > /dev/null ||
  fail "$completion does not set up a completion for talvenor-cli"

step "Running the installed programs from $root"
cli=$root/usr/bin/talvenor-cli
[ "$("$cli" --version)" = "talvenor-cli $upstream" ] || fail "talvenor-cli --version: '$("$cli" --version)'"
# The demo folder the package's generator writes is the build's, byte for byte.
[ "$("$root/usr/bin/talvenor-demo" --version)" = "talvenor-demo $upstream" ] ||
  fail "talvenor-demo --version: '$("$root/usr/bin/talvenor-demo" --version)'"
game=$work/game
"$root/usr/bin/talvenor-demo" "$game" || fail "talvenor-demo exited $?"
diff -r "$build/demo-fixture" "$game" > /dev/null || fail "talvenor-demo wrote another folder than $build/demo-fixture"
listing=$("$cli" list "$game") || fail "talvenor-cli list exited $?"
[ "$(grep -c '^No\. ' <<< "$listing")" -eq 10 ] || fail "talvenor-cli list did not show ten slots:
$listing"

# The editor runs from its private folder through the link, and loads its
# sound module from that folder on the first cue: the module must be there,
# resolve all its libraries and export the player's entry point.
editor=$(readlink -f "$root/usr/bin/talvenor")
[ "$editor" = "$root/$libdir/talvenor/talvenor" ] || fail "usr/bin/talvenor leads to $editor"
module=$(dirname "$editor")/libtalvenor_sound.so
for elf in "$editor" "$module" "$cli" "$root/usr/bin/talvenor-demo"; do
  libs=$(ldd "$elf") || fail "ldd $elf"
  if grep 'not found' <<< "$libs"; then fail "$elf has unresolved libraries"; fi
done
nm -D --defined-only "$module" | grep -qw PlayTalvenorSound || fail "$module lacks PlayTalvenorSound"
mkdir -m 700 "$work/runtime"
# The editor has no switch to quit by itself: it must still be running after
# a few seconds, in the game folder it was given (a failed start would have
# ended, or would be waiting at its message box in the folder it started in).
# Its own settings folder: the editor remembers the game folder it worked in,
# and a check must not leave a scratch folder as the user's game folder.
(cd / && XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/talvenor" "$game") &
editor_pid=$!
sleep 3
kill -0 "$editor_pid" 2> /dev/null || fail "the installed editor did not keep running"
[ "$(readlink -f "/proc/$editor_pid/cwd")" = "$(readlink -f "$game")" ] ||
  { kill "$editor_pid"; fail "the installed editor did not enter the game folder"; }
kill "$editor_pid"
wait "$editor_pid" 2> /dev/null || true

echo "package.sh: OK in $((SECONDS - started)) s: $deb ($(stat -c %s "$deb") bytes, version $version)"
