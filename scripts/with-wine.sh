#!/usr/bin/env bash
# with-wine.sh BUILD_DIR COMMAND [ARGS...]
# Runs COMMAND in the project's Wine environment (see wine-env.sh): on the display of the prefix's
# programs when the prefix runs already, else on DISPLAY, else on an Xvfb display of the prefix.
# Returns COMMAND's exit code. At its end it ends only the Windows programs COMMAND started, never
# one of another run (an editor left open beside it).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift

# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$build"
kestrel_run_wine "$@"
