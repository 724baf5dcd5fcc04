#!/usr/bin/env bash
# walk.sh [BUILD_DIR]: builds the benchmark program (tools/bench) and prints how long the sample's
# first stage takes to walk with Right held, in a window and in full screen inside a Wine virtual
# desktop, and the ratio of the two (kestrel_bench --walk-both), with the machine's load. Its files go
# to a fresh folder under the build folder, removed afterwards. Not a test: CTest never runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
"$here/build.sh" "$build" kestrel_bench >/dev/null
build=$(cd "$build" && pwd) # the program is given a Windows path of the work folder: absolute
work=$(mktemp -d "$build/walk.XXXXXX")
trap 'rm -rf "$work"' EXIT
uptime
"$here/with-wine.sh" "$build" wine "$build/tools/bench/kestrel_bench.exe" --walk-both "Z:${work//\//\\}" 2>/dev/null
