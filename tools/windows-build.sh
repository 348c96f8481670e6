#!/usr/bin/env bash
# Builds Talvenor for Windows in build-windows against the static Qt for
# Windows, which tools/windows-qt.sh builds into its cache first when it is
# not there. Shared by tools/windows-tests.sh and tools/windows-package.sh.
#   tools/windows-build.sh [TARGET...]    default: everything
set -euo pipefail
cd "$(dirname "$0")/.."
tools/windows-qt.sh
qt=${TALVENOR_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/talvenor/qt-6.4.2-mingw-w64-static}
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENOR_MODEL_ONLY=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake -DCMAKE_PREFIX_PATH="$qt" > /dev/null
cmake --build build-windows -j"$(nproc)" ${1:+--target "$@"}
