#!/usr/bin/env bash
# run-editor.sh [PROJECT_DIR]: installs what is missing, builds the two programs, Vox.dll and the
# sample project (not the tests), puts the editor (Kestrel.exe), the game program (Kestrel_Game.exe)
# and Vox.dll into a project folder and starts the editor there under Wine. The editor finds the game
# program for its test plays in its own folder. Without PROJECT_DIR the folder is
# build/editor-project, a copy of the sample project made on the first run and kept afterwards (the
# editor writes into it). A PROJECT_DIR that is missing or empty becomes a new project of the maker's
# own (new-project.sh), whose data\ the editor offers to make at its first start; any other folder is
# used as it is, and one the editor cannot use is told by the editor, whose exit code (1) this
# script returns; a folder whose path the programs cannot name (project-path.sh) is told by the
# script, which ends with 1 before it builds or makes anything. The programs are put into the folder again on every run where they changed, each
# by a rename, so an editor or game still running from the folder keeps the file it started from.
# A second start beside an open editor asks "二重起動" in the second editor; the end of this script
# ends only what it started (see wine-env.sh).
# KESTREL_BUILD names another build folder; KESTREL_NO_BUILD=1 takes the programs as that folder
# holds them (no set-up, no build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KESTREL_BUILD:-$root/build}")
# shellcheck source=project-path.sh
source "$root/scripts/project-path.sh"
kestrel_project_path_usable run-editor.sh "${1:-$build/editor-project}" || exit 1
bash "$root/scripts/build.sh" "$build" Kestrel Kestrel_Game sample_project
if [ $# -gt 0 ]; then
  project=$1
  bash "$root/scripts/new-project.sh" "$build" "$project"
else
  project=$build/editor-project
  bash "$root/scripts/sample-copy.sh" "$build" "$project"
fi
for program in "$build/editor/program/Kestrel.exe" "$build/editor/program/Vox.dll" \
  "$build/game/program/Kestrel_Game.exe"; do
  placed="$project/${program##*/}"
  if ! cmp -s "$program" "$placed"; then
    cp "$program" "$placed.new.$$"
    mv -f "$placed.new.$$" "$placed"
  fi
done
cd "$project"
exec bash "$root/scripts/with-wine.sh" "$build" wine Kestrel.exe
