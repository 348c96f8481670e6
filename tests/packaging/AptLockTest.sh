#!/usr/bin/env bash
# tools/apt-lock.sh: a command that fails because another apt-get holds the
# package system's lock is run again until the lock is free, and only then;
# any other failure ends at once with its own status and message. Stand-ins
# for apt-get fail as apt-get does, so nothing here touches the system.
set -uo pipefail
source "$1"

failures=0
check() {   # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: expected '$2', got '$3'" >&2
    failures=$((failures + 1))
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=$work/runs

# fake_apt LOCKED_RUNS [ERROR]: fails as apt-get does while the lock is held
# (the first LOCKED_RUNS runs), then with ERROR (exit 100) or succeeds.
fake_apt() {
  echo run >> "$runs"
  if [ "$(wc -l < "$runs")" -le "$1" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    return 100
  fi
  if [ -n "${2:-}" ]; then
    echo "$2" >&2
    return 100
  fi
  echo installed
}

# name; locked runs; the error after; the wait allowed and the pause between
# runs (s); exit status, runs, and what standard error ends with.
cases=(
  "free at once|0||600|0|0|1|installed"
  "held for two runs|2||600|0|0|3|installed"
  "held, then another failure|1|E: Unable to locate package nosuch|600|0|100|2|E: Unable to locate package nosuch"
  "another failure at once|0|E: Unable to locate package nosuch|600|0|100|1|E: Unable to locate package nosuch"
  "held past the wait|99||2|1|100|3|is another process using it?"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name locked error wait pause status count ending <<< "$c"
  rm -f "$runs"
  APT_LOCK_WAIT=$wait
  APT_LOCK_PAUSE=$pause
  out=$(with_apt_lock fake_apt "$locked" "$error" 2> "$work/err")
  check "$name: exit status" "$status" "$?"
  check "$name: runs" "$count" "$(wc -l < "$runs")"
  if [ "$status" -eq 0 ]; then
    check "$name: standard output" "$ending" "$out"
  else
    last=$(tail -n 1 "$work/err")
    check "$name: standard error ends with" "$ending" "${last: -${#ending}}"
  fi
  said=$(grep -c "waiting up to $wait s" "$work/err")
  check "$name: says it waits" "$([ "$locked" -gt 0 ] && echo 1 || echo 0)" "$said"
done

[ "$failures" -eq 0 ] && echo "apt-lock: all cases passed"
exit $((failures > 0))
