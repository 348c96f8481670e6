#!/usr/bin/env bash
# Renders the editor's windows on a fresh copy of the demo game folder into
# docs/screenshots/*.png, headless. Builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
out=$(pwd)/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/demo-fixture/* "$work"
(cd "$work" && QT_QPA_PLATFORM=offscreen "$OLDPWD/build/bin/talvenor-shots" "$out")
echo "Screenshots in $out"
