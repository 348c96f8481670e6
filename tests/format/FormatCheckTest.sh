#!/usr/bin/env bash
# The format check passes on a file laid out in our style and fails, naming
# the line, as soon as one line of it is not.
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/Laid.cpp" <<'CODE'
#include <string>

namespace {

int Twice(int value)
{
    return value * 2;
}

}   // namespace
CODE
"$check" "$work/Laid.cpp" || { echo "FAIL: a well laid-out file was refused"; exit 1; }

sed 's/    return value \* 2;/    return value*2;/' "$work/Laid.cpp" > "$work/Misformatted.cpp"
if "$check" "$work/Misformatted.cpp" 2> "$work/report"; then
  echo "FAIL: a misformatted line passed"; exit 1
fi
grep -q 'Misformatted.cpp:7:' "$work/report" || { echo "FAIL: the report does not name line 7:"; cat "$work/report"; exit 1; }
echo "ok"
