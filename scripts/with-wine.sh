#!/usr/bin/env bash
# with-wine.sh BUILD_DIR COMMAND [ARGS...]
# Runs COMMAND in the project's Wine environment (see wine-env.sh), on an X display of its own
# (Xvfb) when there is none, ended with it. Returns COMMAND's exit code. At its end it ends only the
# Windows programs COMMAND started, never one of another run (an editor left open beside it).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift

# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$build"
if [ -z "${DISPLAY:-}" ]; then
  kestrel_start_display || exit 1
  trap kestrel_stop_display EXIT
fi
kestrel_prefix_init
kestrel_run_wine "$@"
