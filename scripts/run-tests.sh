#!/usr/bin/env bash
# run-tests.sh BUILD_DIR [CTEST ARGS...]: every test of a built tree, under Wine.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}; shift
# On a small machine twice as many entries as cores: an entry spends much of its time waiting (Wine
# starting processes and services, windows shown and closed, timers), and the window tests run on
# displays of their own. From four cores on, one entry a core: more made the full-screen window tests
# miss their frames on a loaded 8-core machine.
cores=$(nproc)
jobs=$(( cores < 4 ? cores * 2 : cores ))
# The window and game process tests wait longer for the frames and windows they expect than on a
# quiet machine: five times there, twice with one entry a core (each entry still runs a game or
# editor with its own threads, a Wine server and a display; on two cores beside another busy
# process a game drew fewer than five frames a second, and a wait three times as long ran out). A
# wait ends as soon as what it waits for shows, so only a failing test takes longer.
export KESTREL_TEST_WAIT_SCALE=${KESTREL_TEST_WAIT_SCALE:-$(( cores < 4 ? 5 : 2 ))}
exec "$here/with-wine.sh" "$build" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
