#!/usr/bin/env bash
# start-scripts-test.sh BUILD_DIR DRIVER: the start scripts beside an editor with unsaved work.
#
# run-editor.sh starts an editor on a fresh copy of the sample, and a change is made in its stage
# (not saved). Then, beside it, run-editor.sh again with its "二重起動" question answered いいえ, and
# once more (without a display: it shows on the first editor's) answered はい with the second editor
# closed; the game (run.sh), a Windows program run by with-wine.sh with this display and without one,
# the test command (test.sh on a CTest tree of one entry), a command on a desktop of its own
# (own-desktop.sh) and the benchmark's editor table as the README gives it ("bench.sh --only
# editor", one run a row: it starts editors of its own). Each script must end with code 0 and leave
# the first editor running; at the end the first editor still asks to save its stage when it is
# closed. Then a maker's own project: run-editor.sh given a folder that is not there makes a new
# project, whose editor asks to make data\ (はい) and opens its first stage, and whose F5 plays in a
# window without a box and without a failed load in the game's log; given an empty folder, the same
# question (いいえ ends it); given a folder that holds no project, or one where the editor cannot make
# its report log, the editor says so, naming the folder, and the script ends with the editor's 1;
# run.sh given those two folders, the same from the game.
#
# Runs inside own-desktop.sh (CTest entry start_scripts): the scripts stay in that run's prefix and
# on its display, and take the built programs as they are (KESTREL_NO_BUILD). DRIVER is the
# program that finds and presses the windows (ScriptDriver.cpp). Every wait has a bound (scaled by
# KESTREL_TEST_WAIT_SCALE) and a message.
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
driver=${2:?driver program}
root=$(cd "$(dirname "$0")/../.." && pwd)
scale=${KESTREL_TEST_WAIT_SCALE:-1}
export KESTREL_BUILD=$build KESTREL_NO_BUILD=1

work=$(mktemp -d "$build/start-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}"; cat "$log"; }
  done
  exit 1
}

# A step of the driver; what it prints (a process id) without the console's carriage return.
drive() {
  local out rc
  out=$(wine "$driver" "$@")
  rc=$?
  [ -n "$out" ] && echo "${out//$'\r'/}"
  return $rc
}

# Waits for a script started in the background to end (at most 5 minutes, scaled) and checks that it
# ended with the code (0 unless given).
script_ends() {
  local pid=$1 what=$2 code=${3:-0} tenths=$((3000 * scale)) rc
  while [ "$tenths" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  kill -0 "$pid" 2>/dev/null && fail "$what did not end"
  wait "$pid"
  rc=$?
  [ "$rc" -eq "$code" ] || fail "$what ended with code $rc"
}

first_editor_stays() {
  drive running "$editor" || fail "after $1: the first editor is gone"
}

# The first editor, on a copy of the sample (a folder that holds a project is used as it is), with a
# change of its stage not saved.
bash "$root/scripts/sample-copy.sh" "$build" "$work/project"
bash "$root/scripts/run-editor.sh" "$work/project" >"$work/first.log" 2>&1 &
first=$!
editor=$(drive editor) || fail "the first editor did not start"
drive change "$editor" || fail "no change made in the first editor"

# run-editor.sh again, its second editor's question answered both ways: いいえ with this display, はい
# without one (the script takes the display the prefix's programs show on, and leaves it to them).
for answer in no yes; do
  display=()
  [ "$answer" = yes ] && display=(env -u DISPLAY)
  "${display[@]}" bash "$root/scripts/run-editor.sh" "$work/project" >"$work/second-$answer.log" 2>&1 &
  second=$!
  second_editor=$(drive second-start "$answer") || fail "the second start ($answer)"
  if [ "$answer" = yes ]; then
    drive editor "$editor" >/dev/null || fail "the second editor did not start after はい"
    drive quit "$second_editor" plain || fail "the second editor's quit"
  fi
  script_ends "$second" "run-editor.sh answered $answer"
  first_editor_stays "run-editor.sh answered $answer"
done

# The other scripts that run Wine, each beside the editor: NAME | COMMAND | the driver's step that
# ends what it started ("" when it ends by itself) | a text its output must hold ("" for none).
mkdir -p "$work/tests"
echo "add_test(beside \"wine\" \"$driver\" \"noop\")" >"$work/tests/CTestTestfile.cmake"
cases=(
  "run.sh|bash $root/scripts/run.sh $work/game|close-game"
  "with-wine.sh|bash $root/scripts/with-wine.sh $build wine $driver noop|"
  "with-wine.sh without a display|env -u DISPLAY bash $root/scripts/with-wine.sh $build wine $driver noop|"
  "test.sh|bash $root/scripts/test.sh $work/tests|"
  "own-desktop.sh|bash $root/scripts/own-desktop.sh $build start_scripts_beside wine $driver noop|"
  "bench.sh --only editor|bash $root/scripts/bench.sh --only editor --editor-runs 1||rebuild (after a stage switch)"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name command step expect <<<"$row"
  n=$((n + 1))
  # shellcheck disable=SC2086
  $command >"$work/case-$n.log" 2>&1 &
  pid=$!
  if [ -n "$step" ]; then
    # shellcheck disable=SC2086
    drive $step || fail "$name: the driver's $step"
  fi
  script_ends "$pid" "$name"
  if [ -n "$expect" ] && ! grep -qF "$expect" "$work/case-$n.log"; then
    fail "$name: its output has no \"$expect\""
  fi
  first_editor_stays "$name"
done

# The first editor's own quit asks for its change, and its script ends with it.
drive quit "$editor" asks || fail "the first editor's quit"
script_ends "$first" "the first run-editor.sh"

# A maker's own project in a folder that is not there yet: made, asked about, opened and played.
bash "$root/scripts/run-editor.sh" "$work/mine/game" >"$work/new.log" 2>&1 &
new=$!
new_editor=$(drive new-project yes) || fail "the new project's first start"
[ -f "$work/mine/game/System.ini" ] || fail "the new project has no System.ini"
(cd "$work/mine/game" && drive test-play "$new_editor") || fail "the new project's F5"
drive close-game || fail "the new project's test play did not end"
drive quit "$new_editor" plain || fail "the new project's editor's quit"
script_ends "$new" "run-editor.sh on a new folder"

# An empty folder becomes a new project as well; いいえ to making data\ ends the editor with 0.
mkdir "$work/empty"
bash "$root/scripts/run-editor.sh" "$work/empty" >"$work/empty.log" 2>&1 &
pid=$!
drive new-project no || fail "the empty folder's first start"
script_ends "$pid" "run-editor.sh on an empty folder"
[ -d "$work/empty/default" ] || fail "the empty folder did not become a new project"

# Folders the editor and the game cannot use: told by the program, and the script ends with its
# code 1. SCRIPT | FOLDER | the box (see the driver's error-box).
mkdir -p "$work/notes" "$work/locked/Report_Editor.txt" "$work/locked/Report_Game.txt"
echo "a note" >"$work/notes/note.txt"
for row in "run-editor.sh|notes|no-project" "run-editor.sh|locked|no-log editor" "run.sh|notes|no-project" \
  "run.sh|locked|no-log game"; do
  IFS='|' read -r script name kind <<<"$row"
  bash "$root/scripts/$script" "$work/$name" >"$work/$script-$name.log" 2>&1 &
  pid=$!
  # shellcheck disable=SC2086
  drive error-box $kind || fail "$script on $name"
  script_ends "$pid" "$script on $name" 1
done
[ ! -e "$work/notes/default" ] || fail "a folder with a file of its own was made a project"

# A folder whose path the programs cannot name (a character Shift-JIS lacks): told by the script with
# the folder, which ends with 1 before anything is made or started.
for script in run-editor.sh run.sh; do
  odd="$work/café 🎮 $script"
  log="$work/odd-$script.log"
  rc=0
  bash "$root/scripts/$script" "$odd" >"$log" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "$script on a folder it cannot name ended with $rc"
  grep -qF "$odd: the folder's path holds a character that the programs cannot name" "$log" ||
    fail "$script did not name the folder it cannot use"
  [ ! -e "$odd" ] || fail "$script made a folder it cannot name"
done
echo "the start scripts ended only what they started"
