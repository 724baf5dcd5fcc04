#!/usr/bin/env bash
# test.sh [BUILD_DIR]: installs what is missing, builds, and runs every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/build.sh" "$build"
"$root/scripts/run-tests.sh" "$build"
