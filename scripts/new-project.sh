#!/usr/bin/env bash
# new-project.sh BUILD_DIR FOLDER: makes FOLDER the project a maker starts from (the build's
# kestrel_sample.exe --empty: default\ of a new project with a first stage, the pictures, sounds and
# System.ini; the programs make data\ from default\ at their first start) when FOLDER is missing or
# empty; a folder that holds anything is left as it is. The project is made beside FOLDER and renamed
# into place, so a run that was interrupted leaves no half project for the next run to take.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:?build folder}")
folder=$(realpath -m "${2:?project folder}")
if [ -e "$folder" ] && [ ! -d "$folder" ]; then
  echo "new-project: $folder is a file, not a folder" >&2
  exit 1
fi
if [ -d "$folder" ] && [ -n "$(ls -A "$folder")" ]; then
  exit 0
fi
parent=$(dirname "$folder")
mkdir -p "$parent"
aside="$folder.new.$$"
trap 'rm -rf "$aside"' EXIT
# The generator runs in the parent folder and is given the aside folder's name: Wine takes a
# relative path as it stands.
(cd "$parent" && bash "$here/with-wine.sh" "$build" wine "$build/tools/sample/kestrel_sample.exe" \
  --empty "$(basename "$aside")")
mv -T "$aside" "$folder" 2>/dev/null || [ -n "$(ls -A "$folder")" ]
echo "new-project: made a new project in $folder"
