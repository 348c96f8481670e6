#!/usr/bin/env bash
# Builds the save-file model and its tests as Windows programs (MinGW-w64,
# statically linked) and runs them under Wine: the model suite and the cases
# only Windows shows (tests/windows). ./test.sh runs this as its
# windows_tests stage; it runs alone as well:
#   tools/windows-tests.sh [GTEST_FILTER]
# Needs g++-mingw-w64-x86-64-posix and wine64 (scripts/install-deps.sh).
# Builds in ./build-windows; Wine keeps its own prefix there.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-windows
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENOR_MODEL_ONLY=ON \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake > /dev/null
cmake --build "$dir" -j"$(nproc)"

export WINEPREFIX="$PWD/$dir/wine-prefix" WINEDEBUG=-all
status=0
# One Wine process per suite: starting Wine for each of some 200 tests
# would take longer than the tests.
for suite in tests/talvenor_model_tests.exe tests/windows/talvenor_windows_tests.exe; do
  echo "--- $suite"
  "$wine" "$dir/$suite" --gtest_brief=1 ${1:+--gtest_filter="$1"} || status=1
done

# The demo game folder the Windows generator wrote is byte for byte the
# one of the Linux build, when there is one to compare with.
if [ -d build/demo-fixture ]; then
  diff -r build/demo-fixture "$dir/demo-fixture" && echo "--- the demo folder is the same on both systems" || status=1
fi
exit $status
