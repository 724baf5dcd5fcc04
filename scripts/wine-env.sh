# Sourced with the build folder as argument: the Wine environment of every run and test.
# A private prefix inside the build folder, Japanese code page, silent Wine, sound to a null device.
# KESTREL_WINEPREFIX, when set, names the prefix instead: own-desktop.sh sets it, so that the scripts
# its command runs stay in the prefix of that run.
#
# Several runs may use one prefix at the same time (an editor the user keeps open, a test run, the
# build writing the sample project, a second start of the editor). A run ends only what it started:
# see kestrel_run_wine.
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

# Runs a command (in the current shell process, which it replaces) holding no descriptor of this
# shell but standard input, output and error and those listed in KESTREL_KEEP_FDS. Wine's server and
# services outlive the program that started them and keep what it held: started this way they keep
# no pipe that a caller (CTest, Ninja, a terminal) waits on to close, and no lock of a script.
# Call it in a subshell.
kestrel_detached() {
  local fd keep=" 0 1 2 ${KESTREL_KEEP_FDS:-} "
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [[ $keep == *" $fd "* ]] || eval "exec $fd>&-" 2>/dev/null
  done
  exec "$@"
}

# Creates the prefix on first use: Japanese font replacements, caption buttons, decorated windows,
# windows left unmanaged (see kestrel_prefix_unmanaged). Runs that start together make it once: the
# making holds a lock beside the prefix, and the marker files are written last, so a making that
# was interrupted is done again by the next run.
kestrel_prefix_init() {
  [ -f "$WINEPREFIX/.kestrel-ready" ] && [ -f "$WINEPREFIX/.kestrel-unmanaged" ] && return 0
  local lock rc
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec {lock}>"$WINEPREFIX.lock"
  flock "$lock"
  kestrel_prefix_make {lock}>&-
  rc=$?
  exec {lock}>&-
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

# An X display of this run (Xvfb, 1024 x 768 x 24), for a run without one: exports DISPLAY and keeps
# the server's process id in kestrel_xvfb; kestrel_stop_display ends it. Xvfb writes the number it
# took, so runs that start together never race for one. Returns 1 when Xvfb does not start.
kestrel_start_display() {
  local fifo display=""
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  (KESTREL_KEEP_FDS=3 kestrel_detached Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp) \
    3>"$fifo" </dev/null >/dev/null 2>&1 &
  kestrel_xvfb=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "wine-env: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

kestrel_stop_display() {
  [ -n "${kestrel_xvfb:-}" ] || return 0
  kill "$kestrel_xvfb" 2>/dev/null
  wait "$kestrel_xvfb" 2>/dev/null
  kestrel_xvfb=""
}

# The process ids of the Windows programs running in the prefix, one a line, the keepers of runs
# (see kestrel_run_wine) among them; with a run id, only those that run started (they carry it in
# KESTREL_WINE_RUNS, which every program inherits from the one that started it). Wine's other own
# programs (C:\windows\...: its services, its desktop) are never listed: they belong to the prefix,
# and Wine ends them with its server.
kestrel_wine_programs() {
  local run=${1:-} environ p exe argv program
  # One grep reads every process's environment (a process started per entry costs seconds on a
  # loaded machine).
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

# Runs a command in the prefix and returns its exit code.
#
# While the command runs, a keeper of this run (Wine's find.exe reading a pipe that only this shell
# writes to) holds the server and Wine's services up, so that each program the command starts finds
# them running instead of starting them anew with the command's pipes (a service that inherited the
# pipe of a test would keep CTest waiting for the end of its output). The keeper ends when the pipe
# closes: at the run's end, or with this shell when it is killed.
#
# At its end the run ends only what it started and left running: the Windows programs that carry its
# id (a test's child that a failed test left, a test play's game), then its keeper. Programs of other
# runs, an editor the user started, and the services and desktop they use go on; Wine ends its
# services and server by itself once the prefix has no program left. The last run of the prefix
# waits for that (a minute at most), so no Wine process outlives this run's display.
kestrel_keeper_name="kestrel run keeper"
kestrel_run_wine() {
  kestrel_run_id="$$.$BASHPID.$RANDOM$RANDOM"
  trap 'kestrel_run_end; exit 130' INT
  trap 'kestrel_run_end; exit 143' TERM
  trap 'kestrel_run_end; exit 129' HUP
  exec {kestrel_keep_fd}> >(cd / && kestrel_detached wine 'C:\windows\system32\find.exe' "$kestrel_keeper_name" >/dev/null 2>&1)
  kestrel_keeper=$!
  # The keeper's command line turns into the Windows one once Wine has started it in the prefix
  # (and the server with it).
  local tenths=1200 cmd=""
  while [ "$tenths" -gt 0 ] && [ -e "/proc/$kestrel_keeper" ]; do
    IFS= read -r -d '' cmd 2>/dev/null <"/proc/$kestrel_keeper/cmdline"
    [[ ${cmd,,} == *'find.exe'* ]] && break
    sleep 0.1
    tenths=$((tenths - 1))
  done
  (kestrel_detached wine wineboot) </dev/null >/dev/null 2>&1
  KESTREL_WINE_RUNS="${KESTREL_WINE_RUNS:-:}$kestrel_run_id:" "$@" {kestrel_keep_fd}>&-
  local rc=$?
  kestrel_run_end
  trap - INT TERM HUP
  return $rc
}

kestrel_run_end() {
  [ -n "${kestrel_run_id:-}" ] || return 0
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
  fi
}
