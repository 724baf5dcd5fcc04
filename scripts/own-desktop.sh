#!/usr/bin/env bash
# own-desktop.sh BUILD_DIR NAME COMMAND [ARGS...]
# Runs COMMAND (a window test: it needs the focus, the keyboard and the mouse) on an X display and
# in a Wine prefix of its own, so that window tests run beside each other and beside the rest instead
# of one at a time. NAME names the prefix (<build>/wineprefixes/NAME): a copy of the build's prefix,
# made again whenever that one is newer. Returns COMMAND's exit code.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
name=${2:?name}
shift 2

# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$build"
base=$WINEPREFIX
if [ ! -f "$base/.kestrel-ready" ]; then
  # Run alone (not through run-tests.sh): the shared prefix is made first, as with-wine.sh does.
  kestrel_prefix_init
  wineserver -w
fi
own="$kestrel_build/wineprefixes/$name"
if [ ! -f "$own/.kestrel-ready" ] || [ "$base/.kestrel-ready" -nt "$own/.kestrel-ready" ]; then
  rm -rf "$own" "$own.tmp.$$"
  mkdir -p "$own.tmp.$$"
  # Wine's own program files (system32, winsxs), which it only reads once a prefix is made, are
  # linked; everything else (the registry, the user folders) is copied.
  shared=(drive_c/windows/system32 drive_c/windows/winsxs)
  (cd "$base" && tar "${shared[@]/#/--exclude=./}" -cf - .) | (cd "$own.tmp.$$" && tar -xpf -)
  for d in "${shared[@]}"; do
    [ -d "$base/$d" ] && cp -al "$base/$d" "$own.tmp.$$/$d"
  done
  mv "$own.tmp.$$" "$own"
fi
export WINEPREFIX=$own

# A display of its own: Xvfb writes the number it took (no race with other displays starting).
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
display=""
read -r display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "own-desktop: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"

kestrel_run_wine "$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
