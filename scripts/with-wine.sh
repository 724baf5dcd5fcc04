#!/usr/bin/env bash
# with-wine.sh BUILD_DIR COMMAND [ARGS...]
# Runs COMMAND in the project's Wine environment with one persistent wineserver, inside Xvfb when
# there is no display. Returns COMMAND's exit code.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$@"
fi

# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$build"
kestrel_prefix_init
kestrel_run_wine "$@"
