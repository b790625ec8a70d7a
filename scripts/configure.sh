#!/usr/bin/env bash
# Configures a preset's build folder (cmake --preset NAME). A folder made earlier by another generator
# (the presets used Unix Makefiles before Ninja) cannot be configured again: it starts afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
cache=build/$preset/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "configure: build/$preset was made by another generator; configuring it afresh"
  rm -rf "$cache" "build/$preset/CMakeFiles"
fi
cmake --preset "$preset" >/dev/null
