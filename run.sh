#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in GAME_DIR, or in
# the bundled demo game folder (a fresh copy in build/demo) without one.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

if [ $# -ge 1 ]; then
  game_dir=$1
else
  game_dir=build/demo
  [ -d "$game_dir" ] || cp -r build/demo-fixture "$game_dir"
fi
exec build/bin/talvenor "$game_dir"
