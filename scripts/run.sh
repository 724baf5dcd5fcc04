#!/usr/bin/env bash
# run.sh [PROJECT_DIR]: installs what is missing, builds the game program, Vox.dll and the sample
# project (written into build/sample; not the tests), and starts the game (Kestrel_Game.exe) under
# Wine on the user's display (inside Xvfb when there is none) in a project folder. Without
# PROJECT_DIR the folder is build/game-project, a copy of the sample project made on the first run
# and kept afterwards (the game writes its user files into it); a PROJECT_DIR that is missing becomes
# such a copy too, one that exists is used as it is. The script returns the game's exit code: 1 for a
# folder the game cannot use (told by the game, or by this script for a path the programs cannot
# name: project-path.sh), 0 after a play or a start the player declined. The
# end of this script ends only what it started (see wine-env.sh). KESTREL_BUILD and KESTREL_NO_BUILD
# as for run-editor.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KESTREL_BUILD:-$root/build}")
project=${1:-$build/game-project}
# shellcheck source=project-path.sh
source "$root/scripts/project-path.sh"
kestrel_project_path_usable run.sh "$project" || exit 1
bash "$root/scripts/build.sh" "$build" Kestrel_Game sample_project
bash "$root/scripts/sample-copy.sh" "$build" "$project"
cd "$project"
exec bash "$root/scripts/with-wine.sh" "$build" wine "$build/game/program/Kestrel_Game.exe"
