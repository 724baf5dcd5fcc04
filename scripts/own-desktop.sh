#!/usr/bin/env bash
# own-desktop.sh BUILD_DIR NAME COMMAND [ARGS...]
# Runs COMMAND (a window test: it needs the focus, the keyboard and the mouse) on an X display and
# in a Wine prefix of its own, so that window tests run beside each other and beside the rest instead
# of one at a time. NAME names the prefix (<build>/wineprefixes/NAME): a copy of the build's prefix
# (of KESTREL_WINEPREFIX when that is set), made again whenever that one is newer. The scripts that
# COMMAND runs stay in that prefix. Returns COMMAND's exit code.
#
# The prefix NAME is this run's alone: a second run of the same NAME waits for the first. At its end
# the run ends every program left in it (so nothing holds the pipe of the test that ran it), and
# then the prefix's display; what an earlier run of NAME left when it was killed is ended the same
# way at the start.
# The build's prefix is only read (and made, when it does not exist yet); nothing running in it is
# touched.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
name=${2:?name}
shift 2

# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$build"
base=$WINEPREFIX
# Run alone (not through run-tests.sh): the shared prefix is made first, as with-wine.sh does.
kestrel_prefix_init
own="$kestrel_build/wineprefixes/$name"
mkdir -p "$kestrel_build/wineprefixes"
exec {own_lock}>"$own.desktop.lock"
if ! flock -n "$own_lock"; then
  echo "own-desktop: another run uses $name; waiting for it to end" >&2
  flock "$own_lock"
fi
export WINEPREFIX=$own KESTREL_WINEPREFIX=$own
# A display of its own: the run starts the prefix on an Xvfb of the prefix (see wine-env.sh).
unset DISPLAY
kestrel_end_prefix() {
  if [ -d "$own" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  kestrel_lock
  kestrel_end_display_if_idle
  kestrel_unlock
}
kestrel_end_prefix
if [ ! -f "$own/.kestrel-ready" ] || [ "$base/.kestrel-ready" -nt "$own/.kestrel-ready" ]; then
  rm -rf "$own" "$own".tmp.*
  mkdir -p "$own.tmp.$$"
  # Wine's own program files (system32, winsxs), which it only reads once a prefix is made, are
  # linked; everything else (the registry, the user folders) is copied.
  shared=(drive_c/windows/system32 drive_c/windows/winsxs)
  (cd "$base" && tar "${shared[@]/#/--exclude=./}" -cf - .) | (cd "$own.tmp.$$" && tar -xpf -)
  for d in "${shared[@]}"; do
    [ -d "$base/$d" ] && cp -al "$base/$d" "$own.tmp.$$/$d"
  done
  # The copy's marker takes the time of the build's to the nanosecond (tar keeps whole seconds), so
  # that the prefix is copied again only when the build's is made anew.
  touch -r "$base/.kestrel-ready" "$own.tmp.$$/.kestrel-ready"
  mv "$own.tmp.$$" "$own"
fi
# The window tests draw on the calling thread. Wine runs Direct3D and DirectDraw through a command
# thread by default, and a call that needs its result (a lock, and every DirectDraw blit) waits for
# that thread, spinning: on a busy machine the two threads and the rest take turns for each such
# call, and the sample's walk of its screens on DirectDraw took more than 12 minutes on two cores
# beside one busy process, 5 s on the calling thread (its Direct3D walk 55 s against 16 s). The game
# program keeps Wine's command thread (an application default, which Wine reads before the
# prefix's value): its pause screens (a message waiting for its key, the clear display, the
# ranking) draw on a thread of their own, and without the command thread their frames often never
# reached the window on a busy machine, which kept showing the stage's last frame without the
# message. The build's prefix, where the game and the editor run for a player and for the
# benchmark, keeps Wine's default throughout.
if [ ! -f "$own/.kestrel-direct3d-2" ]; then
  (
    kestrel_close_fds
    WINEPREFIX=$own wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
    WINEPREFIX=$own wine reg add 'HKCU\Software\Wine\AppDefaults\Kestrel_Game.exe\Direct3D' /v csmt /t REG_DWORD /d 1 /f \
      >/dev/null 2>&1
    WINEPREFIX=$own wineserver -w
  )
  touch "$own/.kestrel-direct3d-2"
fi

trap kestrel_end_prefix EXIT
kestrel_run_wine "$@" {own_lock}>&-
