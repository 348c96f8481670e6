#!/usr/bin/env bash
# Builds Talvenor as Windows programs (MinGW-w64, statically linked against a
# static Qt for Windows) in build-windows and runs their suites under Wine,
# headless (offscreen): the model and the cases only Windows shows
# (tests/windows), texts, resources, the command-line tool, the pages and the
# shell, and the editor's start-up. tools/windows-qt.sh builds that Qt once
# into a cache (20-30 minutes the first time, nothing afterwards).
# The model alone builds without Qt as well (-DTALVENOR_MODEL_ONLY=ON).
# ./test.sh runs this as its windows_tests stage; it runs alone as well:
#   tools/windows-tests.sh [GTEST_FILTER]
# Builds through tools/windows-build.sh. Needs g++-mingw-w64-x86-64-posix and
# wine64 (scripts/install-deps.sh).
# Wine keeps its own prefix in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
filter=${1:+--gtest_filter=$1}
status=0

# Runs each suite in one Wine process: starting Wine for each of some
# thousand tests would take longer than the tests.
run_suites() {
  local dir=$1
  shift
  local suite
  for suite in "$@"; do
    echo "--- $suite"
    # A suite that outlives its limit (a hang) fails the stage instead of
    # holding it until CI gives up.
    WINEPREFIX="$PWD/$dir/wine-prefix" timeout 900 "$wine" "$dir/$suite" --gtest_brief=1 $filter \
      || { echo "--- $suite failed (exit $?)"; status=1; }
  done
}

export WINEDEBUG=-all
# Wine passes no variable that begins with QT_ on; it hands WINEQT_* to the
# program as QT_*. Without a font folder the offscreen platform finds no font
# and draws boxes.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\nanum'

dir=build-windows
tools/windows-build.sh
run_suites "$dir" tests/talvenor_model_tests.exe tests/windows/talvenor_windows_tests.exe \
  tests/talvenor_text_tests.exe tests/talvenor_res_tests.exe tests/talvenor_cli_tests.exe \
  tests/talvenor_ui_tests.exe tests/talvenor_app_tests.exe
# Through the real window: the Windows platform under a virtual display, a
# slot opened, edited and saved, the files compared whole.
echo "--- talvenor_ui_tests.exe, windows platform"
# A Wine server still up from the headless runs has no display to give the
# windows; wait until it has gone.
WINEPREFIX="$PWD/$dir/wine-prefix" "$(dirname "$wine")/wineserver" -w
WINEPREFIX="$PWD/$dir/wine-prefix" WINEQT_QPA_PLATFORM=windows timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$wine" "$dir/tests/talvenor_ui_tests.exe" --gtest_brief=1 --gtest_filter="${1:-OpenSaveTest.*:SaveBesideTheGame*}" \
  || status=1

# The demo game folder the Windows generator wrote is byte for byte the
# one of the Linux build, when there is one to compare with.
if [ -d build/demo-fixture ]; then
  diff -r build/demo-fixture "$dir/demo-fixture" && echo "--- the demo folder is the same on both systems" || status=1
fi
exit $status
