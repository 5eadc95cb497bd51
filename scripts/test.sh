#!/usr/bin/env bash
# Installs dependencies, builds and runs every test. Usage: scripts/test.sh [--sanitize]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-asan"
  source "$root/scripts/build-tools.sh"
  extra=(-DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "${line_tables_only[@]}")
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
"$root/scripts/build.sh" "$build" "${extra[@]}"
# capctl and the settings program on the Linux backend, which the tests run on
# the fake controller bus beside the simulated machine's own programs.
VELMORA_TARGETS="capctl Velmora velmora-pctinfo velmora-pagebuttons" "$root/scripts/build.sh" "$root/build-linux" \
  -DVELMORA_PLATFORM=linux -DVELMORA_BUILD_BENCH=OFF
export VELMORA_LINUX_BIN_DIR="$root/build-linux/bin"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"${VELMORA_JOBS:-$(nproc)}" --timeout 300
