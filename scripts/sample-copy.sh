#!/usr/bin/env bash
# sample-copy.sh BUILD_DIR FOLDER: makes FOLDER a copy of the build's sample project (BUILD_DIR/sample)
# unless it exists. The copy is made beside it and renamed into place, so a copy that was
# interrupted leaves no half project for the next run to take; of two runs that copy at once, the
# first rename wins and the other's copy goes.
set -euo pipefail
build=${1:?build folder}
folder=${2:?project folder}
[ -e "$folder" ] && exit 0
aside="$folder.copy.$$"
trap 'rm -rf "$aside"' EXIT
cp -r "$build/sample" "$aside"
mv -T "$aside" "$folder" 2>/dev/null || [ -d "$folder" ]
