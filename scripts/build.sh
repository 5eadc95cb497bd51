#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [build-dir] [extra cmake args...]
# VELMORA_TARGETS (space-separated) builds only those targets and what they need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"; shift || true
source "$root/scripts/build-tools.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
else
  cmake -S "$root" -B "$build" "${launcher[@]}" "$@" >/dev/null
fi
targets=()
for t in ${VELMORA_TARGETS:-}; do targets+=(--target "$t"); done
echo "build: ${VELMORA_TARGETS:-everything} in $build, $jobs jobs"
cmake --build "$build" -j"$jobs" "${targets[@]}"
