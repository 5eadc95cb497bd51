#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, ASan + UBSan, every library
# instrumented) in build-fuzz/ and runs each one: first over its corpus (the
# project's own files of its kind, fuzz/corpus/<target>, and what earlier runs
# kept), then fuzzing for the given time. Crashes are written to
# build-fuzz/crashes/<target>/ and end the script with an error. Targets run
# side by side, as many at once as the machine has cores (VELMORA_JOBS).
# Usage: scripts/fuzz.sh [seconds per target, default 300] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-300}"; shift || true
"$root/scripts/install-deps.sh"
source "$root/scripts/build-tools.sh"

CC=clang CXX=clang++ VELMORA_TARGETS=velmora_fuzzers "$root/scripts/build.sh" "$build" \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_QT=OFF -DVELMORA_BUILD_BENCH=OFF "${line_tables_only[@]}"

# Seeds from the project's own files, by target.
seeds() {
  case "$1" in
    dialog_template_fuzzer) ls "$root"/resources/dialogs/*.rc "$root"/resources/*.rc "$root"/resources/resource.h ;;
    profile_ini_fuzzer|profile_file_fuzzer) ls "$root"/resources/*.ini "$root"/resources/lang/*.ini ;;
    machine_profile_fuzzer) ls "$root"/platform/sim/profiles/*.json ;;
    defaults_file_fuzzer) ls "$root"/resources/Orvane.ini ;;
    string_table_fuzzer) ls "$root"/resources/capscreenmap.rc ;;
  esac
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(cd "$build/fuzz" && ls *_fuzzer))

# One target's run; its line goes to <target>.result, and a failure leaves
# <target>.failed. Each target has a machine of its own (fuzz_machine.cpp),
# so targets run side by side, one a core.
fuzz_one() {
  local target="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  for seed in $(seeds "$target"); do cp "$seed" "$corpus/"; done
  [ -d "$root/fuzz/corpus/$target" ] && cp "$root/fuzz/corpus/$target"/* "$corpus/"
  local start=$(date +%s)
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$build/$target.log" 2>&1; then
    local runs elapsed rate
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo "?")
    elapsed=$(( $(date +%s) - start ))
    rate=$( [ "$runs" != "?" ] && [ "$elapsed" -gt 0 ] && echo "$(( runs / elapsed ))" || echo "?")
    echo "fuzz: $target: $runs runs in $elapsed s ($rate a second), corpus $(ls "$corpus" | wc -l) inputs, no crash" \
      >"$build/$target.result"
  else
    { echo "fuzz: $target FAILED, see $build/$target.log and $crashes/"; tail -30 "$build/$target.log"; } \
      >"$build/$target.result"
    touch "$build/$target.failed"
  fi
}

jobs_at_once="${VELMORA_JOBS:-$(nproc)}"
for target in "${targets[@]}"; do
  rm -f "$build/$target.result" "$build/$target.failed"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  cat "$build/$target.result"
  [ -e "$build/$target.failed" ] && failed+=("$target")
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}" >&2; exit 1; }
