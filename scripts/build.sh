#!/usr/bin/env bash
# build.sh [BUILD_DIR [TARGET...]]: installs what is missing, configures and builds (default folder:
# build). With targets it builds only those and what they need; without, everything (the tests too).
# KESTREL_NO_BUILD=1 leaves the folder as it is (no set-up, no configure, no build): the scripts that
# build first then take what it holds, as the test of the scripts does while CTest runs from it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
if [ "${KESTREL_NO_BUILD:-}" = 1 ]; then
  exit 0
fi
"$root/scripts/setup.sh"
# A build folder configured in another place (a checkout moved or copied with its build folder)
# keeps a cache that names the old source and build folders, and CMake refuses it. Such a folder is
# configured again: the cache and CMake's files go, and so does Ninja's record of the old paths. The
# Wine prefix, the sample and the objects stay (the objects are rebuilt, as their commands name the
# new folders).
cache=$build/CMakeCache.txt
if [ -f "$cache" ]; then
  cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1; }
  same_dir() { [ -n "$1" ] && [ "$(realpath -m "$1")" = "$(realpath -m "$2")" ]; }
  if ! same_dir "$(cached CMAKE_HOME_DIRECTORY)" "$root" || ! same_dir "$(cached CMAKE_CACHEFILE_DIR)" "$build"; then
    echo "build: $(realpath -m "$build") was configured in $(cached CMAKE_CACHEFILE_DIR) for" \
      "$(cached CMAKE_HOME_DIRECTORY); configuring it again for $root"
    rm -rf "$cache" "$build/CMakeFiles" "$build/.ninja_deps" "$build/.ninja_log"
  fi
fi
# A compiler cache, where the machine has one, makes rebuilds of other folders and branches cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # The test programs read precompiled headers, which the cache takes only when told to.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$build" "${targets[@]}"
