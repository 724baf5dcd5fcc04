#!/usr/bin/env bash
# memrun.sh [BUILD_DIR] [ARGS...]: builds the two long-run memory programs and prints what the editor
# and the game hold round after round (tools/memrun: the editor opening and closing a 512 x 512 stage
# and its database pages, the game starting, playing and ending its first stage; the game started
# once and its first stage chosen on the title, played and left; 30 rounds each).
# The first argument is the build folder unless it is an option (default: build, or KESTREL_BUILD).
# Their files go to a fresh folder under the build folder, removed afterwards. Not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${KESTREL_BUILD:-$root/build}
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
fi
"$here/build.sh" "$build" kestrel_memrun_editor kestrel_memrun_game >/dev/null
build=$(cd "$build" && pwd)
work=$(mktemp -d "$build/memrun.XXXXXX")
trap 'rm -rf "$work"' EXIT
rc=0
"$here/with-wine.sh" "$build" wine "$build/tools/memrun/kestrel_memrun_editor.exe" "Z:${work//\//\\}" "$@" || rc=$?
"$here/with-wine.sh" "$build" wine "$build/tools/memrun/kestrel_memrun_game.exe" "Z:${work//\//\\}" "$@" || rc=$?
"$here/with-wine.sh" "$build" wine "$build/tools/memrun/kestrel_memrun_game.exe" "Z:${work//\//\\}" --stages "$@" || rc=$?
exit $rc
