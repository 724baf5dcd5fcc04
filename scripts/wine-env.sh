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

# Creates the prefix on first use: Japanese font replacements, caption buttons, decorated windows.
kestrel_prefix_init() {
  [ -f "$WINEPREFIX/.kestrel-ready" ] && return 0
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
  touch "$WINEPREFIX/.kestrel-ready"
}
