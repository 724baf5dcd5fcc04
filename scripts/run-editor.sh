#!/usr/bin/env bash
# run-editor.sh [PROJECT_DIR]: installs what is missing, builds, and starts the editor (Kestrel.exe)
# under Wine in a project folder. Without PROJECT_DIR the folder is build/editor-project, a copy of
# the sample project made on the first run and kept afterwards (the editor writes into it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
bash "$root/scripts/build.sh" "$build"
project=${1:-$build/editor-project}
if [ ! -d "$project" ]; then
  cp -r "$build/sample" "$project"
fi
cd "$project"
exec bash "$root/scripts/with-wine.sh" "$build" wine "$build/editor/program/Kestrel.exe"
