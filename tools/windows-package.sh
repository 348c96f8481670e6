#!/usr/bin/env bash
# Makes the zip a Windows player unpacks into the game folder:
#   talvenor-VERSION-windows-x86_64.zip
#     talvenor-VERSION-windows-x86_64/
#       talvenor.exe, talvenor-cli.exe   statically linked, stripped
#       README.txt                       the players' guide (packaging/windows)
#       LICENSE.txt                      Talvenor's licence
#       THIRD-PARTY.txt                  Qt's and MinGW-w64's licences, sources
# Text files get Windows line ends, so Notepad shows them as lines.
#
# Builds the two programs in build-windows (as tools/windows-tests.sh does,
# building Qt for Windows first if the cache lacks it), then checks the
# package the way a player uses it: unpacked into a copy of the demo game
# folder, talvenor-cli.exe lists the slots and talvenor.exe starts there by
# itself, both under Wine.
#   tools/windows-package.sh [OUTPUT_DIR]    default: build-windows/package
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$(realpath -m "${1:-build-windows/package}")
dir=build-windows
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

tools/windows-build.sh talvenor talvenor-cli demo_fixture

version=$(sed -n 's/^project(Talvenor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "No version in CMakeLists.txt" >&2; exit 1; }
name=talvenor-$version-windows-x86_64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage"

for exe in talvenor talvenor-cli; do
  x86_64-w64-mingw32-strip -o "$stage/$exe.exe" "$dir/bin/$exe.exe"
  # A player's Windows has no MinGW or Qt DLL: only system DLLs may be named.
  imports=$(x86_64-w64-mingw32-objdump -p "$stage/$exe.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for dll in $imports; do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll| \
      imm32.dll|winmm.dll|ws2_32.dll|uxtheme.dll|dwmapi.dll|version.dll|netapi32.dll|userenv.dll| \
      shlwapi.dll|shcore.dll|setupapi.dll|d3d9.dll|d3d11.dll|dxgi.dll|d2d1.dll|dwrite.dll|wtsapi32.dll|msvcrt.dll| \
      mpr.dll|authz.dll|crypt32.dll|bcrypt.dll|ntdll.dll|api-ms-win-*.dll) ;;
      *) echo "$exe.exe needs $dll, which Windows does not have" >&2; exit 1 ;;
    esac
  done
done

crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
sed "s/@VERSION@/$version/" packaging/windows/README.txt > "$out/README.tmp"
crlf "$out/README.tmp" "$stage/README.txt"
rm "$out/README.tmp"
crlf LICENSE "$stage/LICENSE.txt"
{
  cat <<EOF
Talvenor $version for Windows: the parts built into talvenor.exe and
talvenor-cli.exe besides Talvenor's own code, and their licences.

Qt $(sed -n 's/^qt_version=//p' tools/windows-qt.sh) (Core, Gui, Widgets), with the copies of zlib, PCRE2,
HarfBuzz, FreeType, libpng and libjpeg that its source carries, is
linked statically and used under the GNU General Public License version 3,
as Talvenor is. Its source is Debian's package qt6-base, version
$(sed -n 's/^deb_version=//p' tools/windows-qt.sh), from https://deb.debian.org/debian (or
https://snapshot.debian.org), built by tools/windows-qt.sh in Talvenor's
source. The copyright notices and licences of that source follow.

The C and C++ runtime of MinGW-w64 (GCC's libstdc++, libgcc and
libwinpthread, and the MinGW-w64 runtime) is linked statically; GCC's
runtime library exception covers libstdc++ and libgcc. The MinGW-w64
notices follow Qt's.

The full text of the GNU General Public License version 3 is in
LICENSE.txt.

EOF
  echo "==== Qt (Debian's qt6-base) ===================================================="
  cat /usr/share/doc/qt6-base-dev-tools/copyright
  echo
  echo "==== MinGW-w64 ================================================================="
  cat /usr/share/doc/mingw-w64-common/copyright
} > "$out/THIRD-PARTY.tmp"
crlf "$out/THIRD-PARTY.tmp" "$stage/THIRD-PARTY.txt"
rm "$out/THIRD-PARTY.tmp"

(cd "$out" && rm -f "$name.zip" && zip -q -r -X "$name.zip" "$name")
echo "Made $out/$name.zip ($(du -h "$out/$name.zip" | cut -f1))"

# --- the package as a player uses it ------------------------------------------
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
cp -r "$dir/demo-fixture" "$check/Velmora 게임"
game="$check/Velmora 게임"
(cd "$check" && unzip -q "$out/$name.zip")
cp "$check/$name/talvenor.exe" "$check/$name/talvenor-cli.exe" "$game/"
export WINEPREFIX=$repo/$dir/wine-prefix WINEDEBUG=-all
"$wine" "$game/talvenor-cli.exe" --version | grep -q "^talvenor-cli $version" \
  || { echo "talvenor-cli.exe --version does not say $version" >&2; exit 1; }
listing=$(cd "$game" && "$wine" ./talvenor-cli.exe list | tr -d '\r')
grep -q '^No\.' <<< "$listing" || { echo "talvenor-cli.exe list printed no slots:" >&2; echo "$listing" >&2; exit 1; }
# Started from another folder, as a shortcut may start it, the editor finds
# the game beside itself: it stays up (headless, until the time limit) and
# remembers that folder in the registry.
"$wine" reg delete 'HKCU\Software\Local AppWizard-Generated Applications\Talvenor' /f > /dev/null 2>&1 || true
(cd "$check" && WINEQT_QPA_PLATFORM=offscreen \
  WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\nanum' timeout 20 "$wine" "$game/talvenor.exe") && rc=0 || rc=$?
[ $rc -eq 124 ] || { echo "talvenor.exe ended by itself (exit $rc) instead of staying up" >&2; exit 1; }
# reg query prints Hangul in the console's code page; an export is UTF-16.
"$wine" reg export 'HKCU\Software\Local AppWizard-Generated Applications\Talvenor' 'Z:'"$check/memory.reg" /y > /dev/null
iconv -f UTF-16 -t UTF-8 "$check/memory.reg" | grep -q -F "\"GameFolder\"=\"Z:$game\"" \
  || { echo "talvenor.exe did not remember the game folder beside it" >&2; exit 1; }
echo "Checked: unpacked into a game folder named in Hangul, both programs run there"
