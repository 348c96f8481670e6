#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS]: builds the libFuzzer targets with clang in
# build-fuzz/ and runs each for SECONDS (default 60), one after the other on
# one core. Prints per target the executions and whether there was a finding;
# exits non-zero when any target crashed, tripped a sanitizer or broke one of
# its properties. The inputs that did are kept in build-fuzz/findings/.
#
# The corpus each target grows stays in build-fuzz/fuzz-corpus/ and is reused
# by the next run; the seeds are made afresh from the demo game folder.
# Replay a finding with: build-fuzz/fuzz/<target> build-fuzz/findings/<file>
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS]   (seconds per target, default 60)" >&2
  exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
findings=$build/findings
corpora=$build/fuzz-corpus
seeds=$build/fuzz-seeds

# clang with libFuzzer's runtime; the project's script installs them if missing.
has_libfuzzer() {
  command -v clang++ > /dev/null &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
      clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2> /dev/null
}
if ! has_libfuzzer; then
  "$root/scripts/install-deps.sh"
  has_libfuzzer || { echo "fuzz.sh: clang++ cannot build a libFuzzer target" >&2; exit 1; }
fi

started=$(date +%s)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALVENOR_BUILD_FUZZERS=ON -DTALVENOR_BUILD_TESTS=OFF > /dev/null
fi
cmake --build "$build" --target talvenor_fuzzers -j"$(nproc)" > "$build/fuzz-build.log" 2>&1 ||
  { tail -n 40 "$build/fuzz-build.log" >&2; echo "fuzz.sh: the build failed" >&2; exit 1; }
echo "Built the fuzz targets in $(( $(date +%s) - started )) s"

# Seeds: the demo files of each kind; for the import, the exports of the demo
# files (whitespace between tokens dropped, which keeps them short) and the
# small hand-written edits in tests/fuzz/seeds/. The first byte of an import
# input picks the file: 0 slot, 1 battle, 2 common.
demo=$build/demo-fixture
rm -rf "$seeds"
mkdir -p "$seeds"/{slot,battle,common,import} "$findings"
cp "$demo"/SV0?D.E5S "$seeds/slot/"
cp "$demo"/SV0?S.E5S "$seeds/battle/"
cp "$demo"/SVCMN.E5S "$seeds/common/"
cp "$root"/tests/fuzz/seeds/*.seed "$seeds/import/"
for file_kind in SV02D.E5S:0 SV02S.E5S:1 SVCMN.E5S:2; do
  file=${file_kind%:*}
  { printf '%s' "${file_kind#*:}"; "$build/bin/talvenor-cli" export "$demo/$file" | sed -e 's/^ *//' | tr -d '\n'; } \
    > "$seeds/import/export-$file.seed"
done

# The files the targets save and import onto live in memory when it can.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/talvenor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A smaller quarantine and shorter allocation stacks than ASan's defaults
# roughly double the speed of the import target and still catch the faults.
export ASAN_OPTIONS=quarantine_size_mb=32:malloc_context_size=10:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# target, corpus/seed folder, largest input, extra libFuzzer options
targets=(
  "fuzz_slot_file slot 32768"
  "fuzz_battle_file battle 8192"
  "fuzz_common_file common 1024"
  # The import reports every refused JSON on standard error: keep it quiet.
  "fuzz_import import 65536 -dict=$root/tests/fuzz/Import.dict -close_fd_mask=2"
)

failed=0
printf '%-18s %12s %8s  %s\n' target executions exec/s result
for entry in "${targets[@]}"; do
  read -r target kind max_len extra <<< "$entry"
  mkdir -p "$corpora/$kind"
  log=$build/$target.log
  status=0
  # shellcheck disable=SC2086  # extra holds several options
  TMPDIR=$scratch "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" $extra \
    "$corpora/$kind" "$seeds/$kind" > "$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    result="no finding"
  else
    failed=1
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    result="FINDING (exit $status): ${artifact:-see $log}"
  fi
  printf '%-18s %12s %8s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$result"
  if [ "$status" -ne 0 ]; then
    # Replayed with standard error open, so that a broken property says which.
    if [ -n "${artifact:-}" ] && [ -f "$artifact" ]; then
      TMPDIR=$scratch "$build/fuzz/$target" "$artifact" 2>&1 | grep -v '^INFO:' | tail -n 40 >&2 || true
    else
      tail -n 40 "$log" >&2
    fi
  fi
done
echo "Fuzzing took $(( $(date +%s) - started )) s in all"
exit "$failed"
