# Sourced with the build folder as argument: the Wine environment of every run and test.
# A private prefix inside the build folder, Japanese code page, silent Wine, sound to a null device.
kestrel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kestrel_build=$(cd "${1:?build folder}" && pwd)

export WINEPREFIX="$kestrel_build/wineprefix"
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

# Creates the prefix on first use: Japanese font replacements, caption buttons, decorated windows,
# windows left unmanaged (see kestrel_prefix_unmanaged).
kestrel_prefix_init() {
  if [ -f "$WINEPREFIX/.kestrel-ready" ]; then
    kestrel_prefix_unmanaged
    return 0
  fi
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

# Runs a command under a persistent wineserver of the current prefix, then ends the server and
# everything Wine started. Returns the command's exit code.
kestrel_run_wine() {
  wineserver -p
  # Start Wine's own services now, with no pipe of ours: a service that inherits the pipe of a test
  # would keep CTest waiting for the end of its output.
  wine wineboot >/dev/null 2>&1 </dev/null
  "$@"
  local rc=$?
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  return $rc
}
