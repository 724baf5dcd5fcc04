#!/usr/bin/env bash
# run-tests.sh BUILD_DIR [CTEST ARGS...]: every test of a built tree, under Wine.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift
jobs=$(nproc)
exec "$here/with-wine.sh" "$build" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
