# Sourced with the build folder as argument: the Wine environment of every run and test.
# A private prefix inside the build folder, Japanese code page, silent Wine, sound to a null device.
# KESTREL_WINEPREFIX, when set, names the prefix instead: own-desktop.sh sets it, so that the scripts
# its command runs stay in the prefix of that run.
#
# Several runs may use one prefix at the same time (an editor the user keeps open, a test run, the
# build writing the sample project, a second start of the editor). They share what belongs to the
# prefix: its Wine server and services, and one X display (see kestrel_prefix_display). A run ends
# only what it started (see kestrel_run_wine).
kestrel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kestrel_build=$(cd "${1:?build folder}" && pwd)

export WINEPREFIX="${KESTREL_WINEPREFIX:-$kestrel_build/wineprefix}"
export WINEARCH=win64
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$kestrel_root/scripts/alsa-null.conf"
# Direct3D draws through Wine's OpenGL on Mesa, which keeps compiled shaders in a disk cache written
# by a thread of its own; at the end of a process that thread finishes its writes before the
# process can go. Wine gives an ended program about half a second for that and then kills it, so on
# a busy machine a program that drew with Direct3D (a test that passed, or the game) ended with
# SIGKILL instead of its exit code. Without the cache nothing is left to write at the end.
export MESA_SHADER_CACHE_DISABLE=true

# Closes every descriptor of this shell but standard input, output and error and those listed in
# KESTREL_KEEP_FDS. Wine's server and services, and the prefix's display, outlive the run that
# started them and keep what it held: started so they keep no pipe that a caller (CTest, Ninja, a
# terminal) waits on to close, and no lock of a script. Call it in a subshell.
kestrel_close_fds() {
  local fd keep=" 0 1 2 ${KESTREL_KEEP_FDS:-} "
  for fd in "/proc/$BASHPID/fd/"*; do
    fd=${fd##*/}
    [[ $keep == *" $fd "* ]] || eval "exec $fd>&-" 2>/dev/null
  done
}

# Runs a command in place of the current (sub)shell, with kestrel_close_fds.
kestrel_detached() {
  kestrel_close_fds
  exec "$@"
}

# The lock of the prefix, a file beside it, held while a run makes the prefix or joins it (chooses
# its display and starts its keeper), so that runs starting together see each other. A lock of a
# run that was killed goes with its process.
kestrel_lock() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec {kestrel_lock_fd}>"$WINEPREFIX.lock"
  flock "$kestrel_lock_fd"
}

kestrel_unlock() {
  [ -n "${kestrel_lock_fd:-}" ] || return 0
  exec {kestrel_lock_fd}>&-
  kestrel_lock_fd=""
}

# Creates the prefix on first use: Japanese font replacements, caption buttons, decorated windows,
# windows left unmanaged (see kestrel_prefix_unmanaged). Under the prefix's lock, and the marker
# files are written last, so a making that was interrupted is done again by the next run. Without a
# display it is made on an Xvfb of its own, ended with it.
kestrel_prefix_init() {
  [ -f "$WINEPREFIX/.kestrel-ready" ] && [ -f "$WINEPREFIX/.kestrel-unmanaged" ] && return 0
  local rc
  kestrel_lock
  (
    kestrel_xvfb=""
    if [ -z "${DISPLAY:-}" ]; then
      kestrel_start_display || exit 1
    fi
    kestrel_prefix_make {kestrel_lock_fd}>&-
    rc=$?
    [ -n "$kestrel_xvfb" ] && kill "$kestrel_xvfb" 2>/dev/null
    exit $rc
  )
  rc=$?
  kestrel_unlock
  return $rc
}

kestrel_prefix_make() {
  if [ ! -f "$WINEPREFIX/.kestrel-ready" ]; then
    echo "wine-env: creating $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    local key='HKCU\Software\Wine\Fonts\Replacements'
    local pair
    for pair in "ＭＳ ゴシック=IPAGothic" "MS Gothic=IPAGothic" \
                "ＭＳ Ｐゴシック=IPAPGothic" "MS PGothic=IPAPGothic" "MS UI Gothic=IPAPGothic" \
                "ＭＳ 明朝=IPAMincho" "MS Mincho=IPAMincho" \
                "ＭＳ Ｐ明朝=IPAPMincho" "MS PMincho=IPAPMincho"; do
      wine reg add "$key" /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
    done
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
      cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
    wineserver -w
    kestrel_prefix_unmanaged
    touch "$WINEPREFIX/.kestrel-ready"
  fi
  kestrel_prefix_unmanaged
}

# No window manager runs under Xvfb: a window that Wine leaves to the window manager waits about
# 2 s for a withdrawal that never comes each time it is hidden or destroyed while shown. Wine
# manages every window itself instead (once per prefix, older prefixes included).
kestrel_prefix_unmanaged() {
  [ -f "$WINEPREFIX/.kestrel-unmanaged" ] && return 0
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.kestrel-unmanaged"
}

# Starts an Xvfb (1024 x 768 x 24) in a session of its own (a Ctrl+C for the run that started it
# does not reach it) and exports DISPLAY; kestrel_xvfb holds its process id. Xvfb writes the number
# it took, so displays that start together never race for one. Returns 1 when Xvfb does not start.
kestrel_start_display() {
  local fifo display=""
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  (KESTREL_KEEP_FDS=3 kestrel_detached setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp) \
    3>"$fifo" </dev/null >/dev/null 2>&1 &
  # A background process of a script leads no process group, so setsid starts Xvfb in place.
  kestrel_xvfb=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "wine-env: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

# The prefix's display. The programs of one prefix share one Wine server and its desktop, and they
# must show on one X display: a program on another display than the desktop's fails at its windows
# (an editor started on a second Xvfb ended with an X error when its windows closed). The display
# that the running prefix uses is kept beside it ("$WINEPREFIX.display": the DISPLAY, then the
# process id of the Xvfb when the scripts started one for the prefix). Under the prefix's lock:
#   - the prefix runs (its server is up) on a display that is there: that display, whatever
#     DISPLAY this run was given;
#   - otherwise the run's DISPLAY, or without one an Xvfb of the prefix, which lives until the
#     prefix's last program has ended (the last run ends it, or a watcher when the prefix ends
#     otherwise: its last program was not started by a run, or the run was killed).
kestrel_prefix_display() {
  local record="$WINEPREFIX.display" shown="" xvfb=""
  if [ -f "$record" ] && kestrel_server_running; then
    read -r shown xvfb <"$record"
  fi
  if [ -n "$shown" ] && { [ -z "$xvfb" ] || [ -e "/proc/$xvfb" ]; }; then
    if [ -n "${DISPLAY:-}" ] && [ "$DISPLAY" != "$shown" ]; then
      echo "wine-env: the programs of $WINEPREFIX show on $shown; so do this run's" >&2
    fi
    export DISPLAY=$shown
    return 0
  fi
  if [ -n "${DISPLAY:-}" ]; then
    echo "$DISPLAY" >"$record"
    return 0
  fi
  kestrel_start_display || return 1
  echo "$DISPLAY $kestrel_xvfb" >"$record"
  (KESTREL_WINEPREFIX=$WINEPREFIX kestrel_detached setsid bash -c \
    'source "$0" "$1" && kestrel_watch_display "$2"' "$kestrel_root/scripts/wine-env.sh" "$kestrel_build" \
    "$kestrel_xvfb") </dev/null >/dev/null 2>&1 &
}

# Ends the prefix's Xvfb once the prefix has ended (no server). Under the prefix's lock.
kestrel_end_display_if_idle() {
  local record="$WINEPREFIX.display" shown="" xvfb=""
  [ -f "$record" ] || return 0
  kestrel_server_running && return 0
  read -r shown xvfb <"$record"
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -f "$record"
}

# The watcher of an Xvfb of the prefix: waits for the prefix's server to end (Wine's own wait, no
# polling), then ends the display unless a run has started the prefix again meanwhile.
kestrel_watch_display() {
  local xvfb=$1
  while [ -e "/proc/$xvfb" ]; do
    wineserver -w >/dev/null 2>&1
    kestrel_lock
    if ! kestrel_server_running; then
      kestrel_end_display_if_idle
      kestrel_unlock
      return 0
    fi
    kestrel_unlock
    sleep 1
  done
}

# Whether the prefix's Wine server runs. One grep reads every process's environment (a process
# started per entry costs seconds on a loaded machine).
kestrel_server_running() {
  local environ exe
  for environ in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    exe=$(readlink "${environ%/environ}/exe" 2>/dev/null) || continue
    [[ ${exe##*/} == wineserver* ]] && return 0
  done
  return 1
}

# The process ids of the Windows programs running in the prefix, one a line, the keepers of runs
# (see kestrel_run_wine) among them; with a run id, only those that run started (they carry it in
# KESTREL_WINE_RUNS, which every program inherits from the one that started it). Wine's other own
# programs (C:\windows\...: its services, its desktop) are never listed: they belong to the prefix,
# and Wine ends them with its server.
kestrel_wine_programs() {
  local run=${1:-} environ p exe argv program
  for environ in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    p=${environ%/environ}
    [ -z "$run" ] || grep -qz "^KESTREL_WINE_RUNS=.*:$run:" "$environ" 2>/dev/null || continue
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case ${exe##*/} in
      wine | wine64 | wine-preloader | wine64-preloader) ;;
      *) continue ;;
    esac
    argv=()
    mapfile -t -d '' argv 2>/dev/null <"$p/cmdline"
    program=${argv[0]:-}
    [[ ${program,,} == 'c:\windows\'* && ${argv[1]:-} != "$kestrel_keeper_name" ]] && continue
    echo "${p#/proc/}"
  done
}

# Waits until none of the processes named is running, at most about $1 seconds. Returns 1 if one is.
kestrel_wait_gone() {
  local tenths=$(($1 * 10)) pid
  shift
  while [ "$tenths" -gt 0 ]; do
    for pid in "$@"; do
      [ -e "/proc/$pid" ] && break
      pid=""
    done
    [ -z "$pid" ] && return 0
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

# Runs a command in the prefix (made first when it does not exist) and returns its exit code.
#
# The run joins the prefix under its lock: it takes the prefix's display (kestrel_prefix_display)
# and starts its keeper, Wine's find.exe reading a pipe that only this shell writes to. The keeper
# holds the server and Wine's services up while the command runs, so that each program the command
# starts finds them running instead of starting them anew with the command's pipes (a service that
# inherited the pipe of a test would keep CTest waiting for the end of its output). The keeper ends
# when the pipe closes: at the run's end, or with this shell when it is killed.
#
# At its end the run ends only what it started and left running: the Windows programs that carry its
# id (a test's child that a failed test left, a test play's game), then its keeper. Programs of other
# runs, an editor the user started, and the services, desktop and display they use go on; Wine ends
# its services and server by itself once the prefix has no program left. The last run of the prefix
# waits for that (a minute at most) and then ends the prefix's Xvfb, if it has one.
kestrel_keeper_name="kestrel run keeper"
kestrel_run_wine() {
  kestrel_run_id="$$.$BASHPID.$RANDOM$RANDOM"
  trap 'kestrel_run_end; exit 130' INT
  trap 'kestrel_run_end; exit 143' TERM
  trap 'kestrel_run_end; exit 129' HUP
  kestrel_prefix_init || return 1
  kestrel_lock
  if ! kestrel_prefix_display; then
    kestrel_unlock
    return 1
  fi
  exec {kestrel_keep_fd}> >(cd / && kestrel_detached wine 'C:\windows\system32\find.exe' "$kestrel_keeper_name" \
    >/dev/null 2>&1)
  kestrel_keeper=$!
  # The keeper's command line turns into the Windows one once Wine has started it in the prefix
  # (and the server with it): on a crowded machine that can take minutes.
  local tenths=6000 cmd=""
  while [ "$tenths" -gt 0 ] && [ -e "/proc/$kestrel_keeper" ]; do
    IFS= read -r -d '' cmd 2>/dev/null <"/proc/$kestrel_keeper/cmdline"
    [[ ${cmd,,} == *'find.exe'* ]] && break
    sleep 0.1
    tenths=$((tenths - 1))
  done
  kestrel_unlock
  (kestrel_detached wine wineboot) </dev/null >/dev/null 2>&1
  KESTREL_WINE_RUNS="${KESTREL_WINE_RUNS:-:}$kestrel_run_id:" "$@" {kestrel_keep_fd}>&-
  local rc=$?
  kestrel_run_end
  trap - INT TERM HUP
  return $rc
}

kestrel_run_end() {
  [ -n "${kestrel_run_id:-}" ] || return 0
  kestrel_unlock
  local left
  left=$(kestrel_wine_programs "$kestrel_run_id")
  if [ -n "$left" ]; then
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null
    # shellcheck disable=SC2086
    kestrel_wait_gone 30 $left
  fi
  if [ -n "${kestrel_keep_fd:-}" ]; then
    exec {kestrel_keep_fd}>&-
    kestrel_keep_fd=""
    [ -n "${kestrel_keeper:-}" ] && kestrel_wait_gone 30 "$kestrel_keeper"
  fi
  kestrel_run_id=""
  if [ -z "$(kestrel_wine_programs)" ]; then
    timeout 60 wineserver -w >/dev/null 2>&1
    kestrel_lock
    kestrel_end_display_if_idle
    kestrel_unlock
  fi
}
