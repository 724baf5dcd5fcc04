#!/usr/bin/env bash
# bench.sh [BUILD_DIR] [BENCH ARGS...]: builds the benchmark program (tools/bench: kestrel_bench with
# kestrel_bench_editor and the editor program, not the tests) and prints the record layer benchmark
# table, the stage play frame table, the scene frame table and the editor table ("bench.sh --only
# scenes" prints the scene table alone, "--only editor" the editor's start, stage switch and stage
# save). The first argument is the build folder unless it is an option (default: build, or
# KESTREL_BUILD). The editor table runs on a display and in a Wine prefix of its own (own-desktop.sh,
# as the window tests do): its editors never meet an editor that is open in the build's prefix
# (whose "二重起動" question would stop them) and never show on that editor's display. The other
# tables run in the build's prefix. Its files go to a fresh folder under the build folder, removed
# afterwards. Not a test: CTest never runs it. KESTREL_NO_BUILD as for run-editor.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${KESTREL_BUILD:-$root/build}
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
fi
"$here/build.sh" "$build" kestrel_bench >/dev/null
build=$(cd "$build" && pwd) # the program is given a Windows path of the work folder: absolute
work=$(mktemp -d "$build/bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
bench=("$build/tools/bench/kestrel_bench.exe" "Z:${work//\//\\}")
# The table that --only names (the last one given), or all four.
only="" previous=""
for arg in "$@"; do
  [ "$previous" = --only ] && only=$arg
  previous=$arg
done
rc=0
if [ "$only" != editor ]; then
  others=()
  [ -z "$only" ] && others=(--only records,frames,scenes)
  "$here/with-wine.sh" "$build" wine "${bench[@]}" "$@" "${others[@]}" || rc=$?
  [ -n "$only" ] && exit $rc
  echo
fi
"$here/own-desktop.sh" "$build" bench_editor wine "${bench[@]}" "$@" --only editor || rc=$?
exit $rc
