#!/usr/bin/env bash
# make-stage-ogg.sh [BUILD_DIR]: remakes tools/sample/Stage.ogg, the Ogg version of the sample
# project's stage song, from the WAV that the built generator renders (kestrel_sample
# --stage-song-wav). Needs sox (apt-get install sox libsox-fmt-all); the build and the tests do
# not: the Ogg is committed and compiled into the generator. Commit the new file afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && bash "$root/scripts/with-wine.sh" "$build" \
  wine "$build/tools/sample/kestrel_sample.exe" --stage-song-wav stage.wav)
# Mono, 22,050 Hz, the lowest quality: the song is square and triangle waves and stays small.
sox "$tmp/stage.wav" -r 22050 -c 1 -C -1 "$here/Stage.ogg"
size=$(stat -c %s "$here/Stage.ogg")
echo "tools/sample/Stage.ogg: $size bytes"
[ "$size" -lt 65536 ] || { echo "Stage.ogg must stay under 64 KB" >&2; exit 1; }
