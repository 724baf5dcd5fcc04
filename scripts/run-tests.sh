#!/usr/bin/env bash
# run-tests.sh BUILD_DIR [CTEST ARGS...]: every test of a built tree, under Wine.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift
# Twice as many entries as cores: an entry spends much of its time waiting (Wine starting processes
# and services, windows shown and closed, timers), and the window tests run on displays of their own.
jobs=$(( $(nproc) * 2 ))
exec "$here/with-wine.sh" "$build" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
