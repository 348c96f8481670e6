#!/usr/bin/env bash
# Fails, naming each file and line, when C++ code is not laid out as
# .clang-format describes it.
#   tools/format-check.sh            every .cpp and .h that git tracks
#   tools/format-check.sh FILE...    just these (any folder; the style is still ours)
# Fix a file with: clang-format -i FILE
# The style is the one of the clang-format Debian ships (scripts/install-deps.sh);
# another major version may lay out a few lines differently.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -eq 0 ]; then
  cd "$root"
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  set -- "${files[@]}"
fi
clang-format --style="file:$root/.clang-format" --dry-run -Werror "$@"
