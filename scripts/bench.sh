#!/usr/bin/env bash
# bench.sh [BUILD_DIR] [BENCH ARGS...]: builds the benchmark program (tools/bench: kestrel_bench with
# kestrel_bench_editor and the editor program, not the tests) and prints the record layer benchmark
# table, the stage play frame table, the scene frame table and the editor table ("bench.sh build
# --only scenes" prints the scene table alone, "--only editor" the editor's start, stage switch and
# stage save). Its files go to a fresh folder under the build folder, removed afterwards. Not a
# test: CTest never runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
shift || true
"$here/build.sh" "$build" kestrel_bench >/dev/null
build=$(cd "$build" && pwd) # the program is given a Windows path of the work folder: absolute
work=$(mktemp -d "$build/bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/with-wine.sh" "$build" wine "$build/tools/bench/kestrel_bench.exe" "Z:${work//\//\\}" "$@"
