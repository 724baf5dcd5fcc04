#!/usr/bin/env bash
# run-editor.sh [PROJECT_DIR]: installs what is missing, builds the two programs, Vox.dll and the
# sample project (not the tests), puts the editor (Kestrel.exe), the game program (Kestrel_Game.exe)
# and Vox.dll into a project folder and starts the editor there under Wine. The editor finds the game
# program for its test plays in its own folder. Without PROJECT_DIR the folder is
# build/editor-project, a copy of the sample project made on the first run and kept afterwards (the
# editor writes into it); the programs are copied again on every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
bash "$root/scripts/build.sh" "$build" Kestrel Kestrel_Game sample_project
project=${1:-$build/editor-project}
if [ ! -d "$project" ]; then
  cp -r "$build/sample" "$project"
fi
cp "$build/editor/program/Kestrel.exe" "$build/editor/program/Vox.dll" "$build/game/program/Kestrel_Game.exe" \
  "$project/"
cd "$project"
exec bash "$root/scripts/with-wine.sh" "$build" wine Kestrel.exe
