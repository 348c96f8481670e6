#!/usr/bin/env bash
# Installs what is missing, checks the code's layout, builds, and runs
# every test: first the normal build, then the same suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the model's tests as Windows programs under
# Wine, and a short run of every fuzz target.
# Non-zero on any failure, sanitizer report or fuzz finding.
# Each stage is a function; `stage NAME` runs one and prints its time.
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen

install_deps() { scripts/install-deps.sh; }
# C++ laid out as .clang-format says, before anything is built.
format_check() { tools/format-check.sh; }
build() { scripts/build.sh; }
run_tests() { ctest --test-dir build --output-on-failure -j"$(nproc)"; }

# Every report stops the program with exit code 86: the test that ran it
# fails, and a tool run by a test (talvenor-cli) cannot pass a report off as
# an error exit its test expects.
sanitized_tests() {
  scripts/build.sh --sanitize
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=86:check_initialization_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 \
    ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
}

# Every fuzz target for a few seconds: a regression in a loader or in import
# shows up on every submission; long runs are tools/fuzz.sh by hand.
fuzz_briefly() { tools/fuzz.sh 5; }

# The model and its tests built for Windows and run under Wine.
windows_tests() { tools/windows-tests.sh; }

stage() {
  local start=$SECONDS
  echo "=== $1"
  "$1"
  echo "=== $1: $((SECONDS - start)) s"
}

stage install_deps
stage format_check
stage build
stage run_tests
stage windows_tests
stage sanitized_tests
stage fuzz_briefly
