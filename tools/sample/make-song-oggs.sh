#!/usr/bin/env bash
# make-song-oggs.sh [BUILD_DIR]: remakes tools/sample/bgm/*.ogg, the Ogg versions of the sample
# project's songs, from the WAVs that the built generator renders (kestrel_sample --song-wavs).
# Needs sox (apt-get install sox libsox-fmt-all); the build and the tests do not: the Oggs are
# committed and compiled into the generator. Rebuild and commit the new files afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && bash "$root/scripts/with-wine.sh" "$build" \
  wine "$build/tools/sample/kestrel_sample.exe" --song-wavs .)
for wav in "$tmp"/*.wav; do
  ogg=$here/bgm/$(basename "$wav" .wav).ogg
  # Mono, 22,050 Hz, the lowest quality: the songs are square and triangle waves and stay small.
  sox "$wav" -r 22050 -c 1 -C -1 "$ogg"
  size=$(stat -c %s "$ogg")
  echo "tools/sample/bgm/$(basename "$ogg"): $size bytes"
  [ "$size" -lt 65536 ] || { echo "$(basename "$ogg") must stay under 64 KB" >&2; exit 1; }
done
