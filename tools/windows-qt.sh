#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows once, as static libraries, and installs it
# into a cache folder outside the work tree, for the Windows build of the
# editor. Only what the editor needs: Core, Gui, Widgets, Test, the windows
# and offscreen platform plugins, the Windows style and image plugins.
#
# Source: Debian's qt6-base, pinned by version and .dsc checksum below,
# fetched with apt-get source through a private apt configuration kept in the
# work folder (the system's apt sources are not touched); apt checks the
# archive's signature and the checksums. Debian's patches (security fixes)
# are applied. Compiler: Debian's MinGW-w64 GCC, posix threads, through
# cmake/toolchain-mingw-w64.cmake. moc, rcc and uic are Debian's own host
# tools of the same Qt version (qt6-base-dev-tools).
#
# Time: about 1,050 compile steps, 20-30 minutes on an idle 2-core machine;
# every phase and the whole are timed. Disk: about 2 GB while it builds, the
# install is about 110 MB.
#
# Where: the install goes to
#   ${XDG_CACHE_HOME:-$HOME/.cache}/talvenor/qt-6.4.2-mingw-w64-static
# or to $TALVENOR_WINDOWS_QT. Source and build go to qt-build beside it (or
# $TALVENOR_WINDOWS_QT_WORK) and are removed after a successful install; after
# a failure they stay there with the logs. The install is marked complete by
# talvenor-qt.stamp, written last (Qt version and a hash of the configure
# options). When it is there and matches, the script says so and exits at
# once; an install without it, or with other options, is built again from
# scratch.
#
# Usage:
#   tools/windows-qt.sh            fetch, build, install (nothing when done)
#   tools/windows-qt.sh --prepare  fetch, unpack and configure only; the next
#                                  run compiles from there (for a busy machine)
# Environment: TALVENOR_WINDOWS_QT, TALVENOR_WINDOWS_QT_WORK, and
# TALVENOR_WINDOWS_QT_JOBS (default: nproc).
#
# Using the result:
#   cmake -S . -B build-mine -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
#     -DCMAKE_PREFIX_PATH="$HOME/.cache/talvenor/qt-6.4.2-mingw-w64-static"
# The windows platform plugin and the Windows style are linked into every
# Qt Gui / Widgets program by themselves; the offscreen one (headless tests)
# is asked for with qt_import_plugins(<target> INCLUDE
# Qt6::QOffscreenIntegrationPlugin). Under Wine, which passes no QT_*
# variable on, set WINEQT_QPA_PLATFORM=offscreen instead of QT_QPA_PLATFORM.
set -euo pipefail

qt_version=6.4.2
deb_version=6.4.2+dfsg-10
# Checksum of the .dsc (it holds the checksums of the tarballs). When Debian
# replaces this version in bookworm, move both to the new one; older ones
# stay on snapshot.debian.org.
deb_dsc_sha256=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
deb_source="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"

# What this Qt is. These options (with the version) make the stamp's hash, so
# changing one here rebuilds the cache on the next run.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # FEATURE_opengl=OFF leaves the windows platform plugin unbuildable in
  # 6.4.2; "no OpenGL at all" has to be said this way.
  -DINPUT_opengl=no
  # Needs wintab.h, which MinGW-w64 does not have.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
  -DFEATURE_testlib=ON
  # Qt's bundled copies, never whatever a machine happens to have installed.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF
  -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
  # Debian's cross.patch turns this on for cross builds; of no use here.
  -DFEATURE_androiddeployqt=OFF
)

repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$repo/cmake/toolchain-mingw-w64.cmake
prefix=${TALVENOR_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/talvenor/qt-$qt_version-mingw-w64-static}
prefix=${prefix%/}
work=${TALVENOR_WINDOWS_QT_WORK:-$(dirname "$prefix")/qt-build}
work=${work%/}
jobs=${TALVENOR_WINDOWS_QT_JOBS:-$(nproc)}
stamp=$prefix/talvenor-qt.stamp
# Says a folder is this script's to delete: set at the start of a build,
# gone once the stamp is written.
marker=talvenor-qt.partial

prepare_only=0
case "${1:-}" in
  "") ;;
  --prepare) prepare_only=1 ;;
  *) echo "usage: $0 [--prepare]" >&2; exit 2 ;;
esac

options_hash=$(printf '%s\n' "qt6-base $deb_version" "${qt_options[@]}" | sha256sum | cut -d' ' -f1)
stamp_text="qt6-base $deb_version
options $options_hash"

stamp_ok() {
  [ -f "$stamp" ] && [ "$(head -n 2 "$stamp")" = "$stamp_text" ]
}

if stamp_ok; then
  echo "Qt $qt_version for Windows is already installed in $prefix"
  exit 0
fi

# --- what the build needs ----------------------------------------------------
needed=(
  apt dpkg-dev xz-utils debian-archive-keyring   # fetching and unpacking the source
  cmake ninja-build
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  qt6-base-dev qt6-base-dev-tools                # host moc, rcc, uic and their CMake files
)
missing=()
for p in "${needed[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case "$host_qt" in
  "$qt_version"+*|"$qt_version"-*) ;;
  *) echo "The host tools are Qt $host_qt; this build needs the same Qt, $qt_version." >&2; exit 1 ;;
esac

# --- one run at a time ------------------------------------------------------
mkdir -p "$(dirname "$work")"
exec 9> "$work.lock"
if ! flock -n 9; then
  echo "Another run is building Qt for Windows; waiting for it."
  flock 9
  if stamp_ok; then
    echo "Qt $qt_version for Windows is now installed in $prefix"
    exit 0
  fi
fi

trap 'status=$?; [ $status -eq 0 ] || echo "Failed ($status); work files and logs stay in $work" >&2' EXIT

# Deletes a folder only when it is empty or this script made it.
wipe() {
  local dir=$1
  [ -e "$dir" ] || return 0
  if [ -e "$dir/$marker" ] || [ -f "$dir/talvenor-qt.stamp" ] || [ -z "$(ls -A "$dir")" ]; then
    rm -rf "$dir"
  else
    echo "$dir exists and is not a Qt build of this script; not deleting it." >&2
    exit 1
  fi
}

# --- timing -----------------------------------------------------------------
timings=()
run_start=$SECONDS
duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
phase() {
  phase_name=$1
  phase_start=$SECONDS
  echo "=== $(date +%H:%M:%S) $phase_name"
}
phase_done() {
  local took=$((SECONDS - phase_start))
  timings+=("$(printf '  %-10s %s' "$phase_name" "$(duration $took)")")
  echo "=== $phase_name took $(duration $took)"
}
summary() {
  echo "=== timings"
  printf '%s\n' "${timings[@]}"
  printf '  %-10s %s\n' total "$(duration $((SECONDS - run_start)))"
}

src=$work/src
build=$work/build
prepared=$work/prepared

# A work folder that was only prepared (configured, nothing compiled) with
# the same options is taken as it is; anything else starts from scratch.
if [ $prepare_only -eq 0 ] && [ -f "$prepared" ] && [ "$(cat "$prepared")" = "$options_hash" ] \
  && [ -f "$build/build.ninja" ] && [ -e "$prefix/$marker" ]; then
  echo "Compiling in the prepared $work"
  rm "$prepared"
else
  wipe "$prefix"
  wipe "$work"
  mkdir -p "$prefix" "$work"
  touch "$prefix/$marker" "$work/$marker"
  echo "Building Qt $qt_version for Windows into $prefix (work files in $work)"

  phase fetch
  apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/download"
  echo "$deb_source" > "$apt_dir/sources.list"
  apt_options=(
    -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o Acquire::Languages=none
  )
  # As root apt hands downloads to the _apt user, who cannot enter a home
  # folder's cache; the checks are the same either way.
  [ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
  apt-get -q "${apt_options[@]}" update
  (cd "$work/download" && apt-get -q "${apt_options[@]}" --download-only source "qt6-base=$deb_version")
  dsc=$work/download/qt6-base_$deb_version.dsc
  echo "$deb_dsc_sha256  $dsc" | sha256sum --check --quiet
  phase_done

  phase unpack
  # The .dsc's own signature needs debian-keyring to check; apt has already
  # checked the files against the archive's signed index.
  dpkg-source -x "$dsc" "$src"
  # dpkg-source leaves a copy of the tarball beside the tree.
  rm -rf "$work/download" "$apt_dir" "$work"/qt6-base_*.orig.tar.*
  phase_done

  phase configure
  cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_AR="$(command -v x86_64-w64-mingw32-gcc-ar-posix)" \
    -DCMAKE_RANLIB="$(command -v x86_64-w64-mingw32-gcc-ranlib-posix)" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${qt_options[@]}" 2>&1 | tee "$work/configure.log"
  phase_done

  if [ $prepare_only -eq 1 ]; then
    echo "$options_hash" > "$prepared"
    summary
    echo "Prepared; run $0 again to compile and install."
    exit 0
  fi
fi

phase compile
echo "Compiling with $jobs jobs; the lines show [done/total elapsed]"
NINJA_STATUS='[%f/%t %es] ' ninja -C "$build" -j"$jobs"
phase_done

phase install
cmake --install "$build" > "$work/install.log"
echo "$(grep -c '^-- Installing' "$work/install.log") files installed"
phase_done

phase check
for f in lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake lib/cmake/Qt6Test/Qt6TestConfig.cmake \
  lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a lib/libQt6Test.a \
  plugins/platforms/libqwindows.a plugins/platforms/libqoffscreen.a; do
  [ -f "$prefix/$f" ] || { echo "Missing after install: $prefix/$f" >&2; exit 1; }
done
# Large objects come as the "big object" form of the same format. grep
# finds nothing in a good archive, which is no failure here.
formats=$(x86_64-w64-mingw32-objdump -f "$prefix/lib/libQt6Core.a" | sed -n 's/.*file format //p' | sort -u \
  | { grep -v -x -e pe-x86-64 -e pe-bigobj-x86-64 || true; })
[ -z "$formats" ] || { echo "libQt6Core.a is not all Windows x64 code: $formats" >&2; exit 1; }
phase_done

# Written last: only now is the install complete.
printf '%s\nbuilt %s\n' "$stamp_text" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" > "$stamp.tmp"
mv "$stamp.tmp" "$stamp"
rm "$prefix/$marker"
rm -rf "$work"
summary
echo "Qt $qt_version for Windows is installed in $prefix ($(du -sh "$prefix" | cut -f1))"
