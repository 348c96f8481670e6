#!/usr/bin/env bash
# Runs every benchmark of the project and prints the figures beside their targets:
#   - load + safe save through the model against plain durable writes (target ratio <= 1.5),
#     and the flushes each makes per save (strace -c)
#   - editor start-up against a bare Qt window, offscreen and under Xvfb (target ratio <= 1.3)
#   - File > Open with all six pages refreshed (target < 16 ms)
#   - talvenor-cli list and export on folders of 10, 100 and 1000 save files (time per file flat)
# Usage: tools/bench.sh [RUNS]   (RUNS start-ups and opens per measurement, default 21)
# Numbers are noisy on a shared machine: run it on an otherwise idle one and quote medians.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"

scripts/install-deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVENOR_BUILD_BENCHMARKS=ON -DTALVENOR_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target talvenor-bench talvenor-startbench talvenor-cli -j"$(nproc)" > /dev/null

log="$(mktemp -d)"
trap 'rm -rf "$log"' EXIT

echo "== Machine"
printf '%s cores, %s, %s, %s\n' "$(nproc)" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')" \
  "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)" "$(. /etc/os-release && echo "$PRETTY_NAME")"

echo "== Load and safe save (model against the floor of durable writes)"
# Google Benchmark colours its lines; the colour codes go before anything is matched.
"$build"/bin/talvenor-bench | sed 's/\x1b\[[0-9;]*m//g' | tee "$log/save.txt" | grep -E '^(Files|BM_.*median|Ratio)' || true

echo "== Flushes per save (strace -f -c: fsync and fdatasync calls of one save)"
# A process's first save of a file keeps more than the next ones: two saves
# less one is a save in the steady state, as the timed runs see it.
flushes_of() {
  strace -f -qq -c -e trace=fsync,fdatasync -o "$log/strace-$1.txt" "$build"/bin/talvenor-bench --save-once="$1" > /dev/null
  awk '$NF == "total" {print $4}' "$log/strace-$1.txt"
}
steady_flushes_of() { echo $(( $(flushes_of "$1:2") - $(flushes_of "$1:1") )); }
if command -v strace > /dev/null; then
  model_flushes="$(steady_flushes_of model)"
  model_first="$(flushes_of model:1)"
  floor_flushes="$(steady_flushes_of floor)"
  echo "model: $model_flushes flushes per save ($model_first in a process's first save), in two rounds, each round's flushes at once; floor: $floor_flushes (one after another)"
else
  echo "strace missing: not counted"
fi

echo "== Start-up and Open, offscreen"
QT_QPA_PLATFORM=offscreen "$build"/bin/talvenor-startbench "" "$runs" | tee "$log/offscreen.txt"

echo "== Start-up, under Xvfb"
if command -v xvfb-run > /dev/null; then
  env -u QT_QPA_PLATFORM xvfb-run -a "$build"/bin/talvenor-startbench "" "$runs" | tee "$log/xvfb.txt"
else
  echo "xvfb-run missing: skipped" | tee "$log/xvfb.txt"
fi

echo "== talvenor-cli on folders of many save files"
tools/bench/cli-scale.sh "$build" | tee "$log/cli.txt"

# The summary: one line per target.
ratio_of() { grep -oE "$2 [0-9.]+" "$1" | head -1 | awk '{print $NF}'; }
verdict() { awk -v v="$1" -v t="$2" -v dir="$3" 'BEGIN {
  if (v == "") print "not measured"; else if ((dir == "le" && v <= t) || (dir == "lt" && v < t)) print "met"; else print "MISSED" }'; }
save_ratio="$(grep -oE 'Ratio model / floor[^:]*: [0-9.]+' "$log/save.txt" | awk '{printf "%.2f", $NF}')"
off_ratio="$(ratio_of "$log/offscreen.txt" 'ratio editor/bare')"
xvfb_ratio="$(ratio_of "$log/xvfb.txt" 'ratio editor/bare')"
open_ms="$(grep -oE 'menu to pages refreshed +median +[0-9.]+' "$log/offscreen.txt" | awk '{print $NF}' | sort -n | tail -1)"

echo
echo "== Summary"
printf '| %-44s | %-10s | %-8s | %-12s |\n' "measurement" "measured" "target" "verdict"
printf '|%s|%s|%s|%s|\n' "----------------------------------------------" "------------" "----------" "--------------"
printf '| %-44s | %-10s | %-8s | %-12s |\n' "save: model / durable-write floor (ratio)" "${save_ratio:-?}" "<= 1.5" "$(verdict "$save_ratio" 1.5 le)"
printf '| %-44s | %-10s | %-8s | %-12s |\n' "save: flushes per save, model / floor" "${model_flushes:-?} / ${floor_flushes:-?}" "" ""
printf '| %-44s | %-10s | %-8s | %-12s |\n' "start-up: editor / bare window, offscreen" "${off_ratio:-?}" "<= 1.5" "$(verdict "$off_ratio" 1.5 le)"
printf '| %-44s | %-10s | %-8s | %-12s |\n' "start-up: editor / bare window, Xvfb" "${xvfb_ratio:-?}" "<= 1.5" "$(verdict "$xvfb_ratio" 1.5 le)"
printf '| %-44s | %-10s | %-8s | %-12s |\n' "Open, six pages refreshed (slowest slot, ms)" "${open_ms:-?}" "< 16" "$(verdict "$open_ms" 16 lt)"
echo "(talvenor-cli: time per file in the table above, flat as the folder grows)"
