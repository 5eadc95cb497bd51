#!/usr/bin/env bash
# The settings program's threads under ThreadSanitizer, in build-tsan/: the
# stress test of the real monitor thread beside the GUI thread and the main
# window's tests, built alone with what they need; the first race report
# fails the run. (The page tests run one thread, which TSan has nothing to
# check on.) Usage: scripts/tsan.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
"$root/scripts/install-deps.sh"
source "$root/scripts/build-tools.sh"
tests=(velmora_thread_tests velmora_app_tests)
VELMORA_TARGETS="${tests[*]} Velmora velmora-simprog velmora_resources" \
  "$root/scripts/build.sh" "$build" -DVELMORA_TSAN=ON -DVELMORA_BUILD_QT=OFF -DVELMORA_BUILD_BENCH=OFF "${line_tables_only[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
export VELMORA_BIN_DIR="$build/bin"
cd "$build/tests"
# The program is built without Qt here, so it cannot save the picture one
# start test asks of it.
filter=-PctOnlyStartTest.ProgramStartedWithoutDisplayReadsNoMoreIdentityForItsPicture
for test in "${tests[@]}"; do
  start=$(date +%s)
  ./"$test" --gtest_brief=1 --gtest_filter="$filter"
  echo "tsan: $test passed in $(( $(date +%s) - start )) s"
done
