#!/usr/bin/env bash
# Configures and builds Talvenor (Release).
#   scripts/build.sh [CMAKE_OPTION...]   everything, in ./build
#   scripts/build.sh --sanitize          only the test suites and what they run, built
#                                        with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                        in ./build-sanitize
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
target=all
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-sanitize
  target=talvenor_tests
  set -- -DTALVENOR_SANITIZE=ON -DTALVENOR_BUILD_BENCHMARKS=OFF "$@"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
cmake --build "$dir" --target "$target" -j"$(nproc)"
