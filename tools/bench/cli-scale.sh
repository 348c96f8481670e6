#!/usr/bin/env bash
# talvenor-cli on folders of 10, 100 and 1000 save files:
#   - `talvenor-cli list DIR`, which reads the ten slot files SV00D..SV09D
#     whatever else the folder holds (the other files are numbered backups,
#     as restore leaves them), so its time should not grow with the folder;
#   - an export of every slot file in the folder, one process per file as a
#     player's shell loop runs it, so its time per file should stay flat.
# Each figure is the median wall time of several runs. Prints a markdown table.
# Usage: tools/bench/cli-scale.sh [BUILD_DIR]   (default build-bench; configured
# here when it is not yet, and talvenor-cli and the demo folder built in it)
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${1:-build-bench}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENOR_BUILD_TESTS=OFF > /dev/null
fi
cmake --build "$build" --target talvenor-cli demo_fixture -j"$(nproc)" > /dev/null
build="$(cd "$build" && pwd)"
cli="$build/bin/talvenor-cli"
fixture="$build/demo-fixture"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The demo slot files that load (one is deliberately shorter than a slot's head).
slots=()
for file in "$fixture"/SV0?D.E5S; do
  [ "$(stat -c %s "$file")" -ge 11740 ] && slots+=("$file")
done

# A folder of N save files: the ten slots, then numbered backups of them.
make_folder() {
  local dir="$1" count="$2" i
  mkdir -p "$dir"
  for ((i = 0; i < count; i++)); do
    local source="${slots[$((i % ${#slots[@]}))]}"
    if ((i < 10)); then
      cp "$source" "$dir/SV0${i}D.E5S"
    else
      cp "$source" "$dir/SV0$((i % 10))D.E5S.bak.$((i / 10))"
    fi
  done
}

# Wall time of one run of "$@", in milliseconds.
time_ms() {
  local start="$EPOCHREALTIME"
  "$@" > /dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", (b - a) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_list() { "$cli" list "$1"; }

export_all() {
  local file
  for file in "$1"/*; do
    "$cli" export "$file" --kind slot || { echo "export failed: $file" >&2; return 1; }
  done
}

# Runs "$@" the given number of times; prints the median in ms.
measure() {
  local runs="$1" r
  shift
  for ((r = 0; r < runs; r++)); do time_ms "$@"; echo; done | median
}

row() {   # command, files in the folder, files read, total ms
  awk -v c="$1" -v n="$2" -v f="$3" -v t="$4" \
    'BEGIN { printf "| %-16s | %6d | %6d | %10.1f | %13.2f |\n", c, n, f, t, t / f }'
}

echo "| command          |  files |   read | total (ms) | per file (ms) |"
echo "|------------------|-------:|-------:|-----------:|--------------:|"
for count in 10 100 1000; do
  dir="$work/$count"
  make_folder "$dir" "$count"
  run_list "$dir" > /dev/null   # warm the page cache
  row "list DIR" "$count" 10 "$(measure 11 run_list "$dir")"
done
for count in 10 100 1000; do
  dir="$work/$count"
  runs=$((count >= 1000 ? 1 : count >= 100 ? 3 : 7))
  row "export each file" "$count" "$count" "$(measure "$runs" export_all "$dir")"
done
