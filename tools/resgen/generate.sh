#!/usr/bin/env bash
# Rebuilds the resource generator and rewrites the pictures, icons, sounds and
# talvenor.qrc in res/. The output is the same on every run; commit it.
#   tools/resgen/generate.sh [BUILD_DIR] [--sheets SHEET_DIR]
# BUILD_DIR defaults to build-resgen in the repository root. With --sheets,
# enlarged proof sheets of the icons are written to SHEET_DIR as well.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-resgen"
if [[ $# -gt 0 && "$1" != --* ]]; then
  build="$1"
  shift
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target talvenor-resgen -j2

# Old outputs go first, so nothing stale stays behind.
rm -rf "$root/res/bitmaps" "$root/res/icons" "$root/res/sounds"
QT_QPA_PLATFORM=offscreen "$build/bin/talvenor-resgen" "$root/res" "$@"
echo "Resources written to $root/res"
