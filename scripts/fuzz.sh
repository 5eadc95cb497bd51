#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, ASan + UBSan, every library
# instrumented) in build-fuzz/ and runs each one: first over its corpus (the
# project's own files of its kind, fuzz/corpus/<target>, and what earlier runs
# kept), then fuzzing for the given time. Crashes are written to
# build-fuzz/crashes/<target>/ and end the script with an error.
# Usage: scripts/fuzz.sh [seconds per target, default 300] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-300}"; shift || true
"$root/scripts/install-deps.sh"

CC=clang CXX=clang++ VELMORA_TARGETS=velmora_fuzzers "$root/scripts/build.sh" "$build" \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_QT=OFF -DVELMORA_BUILD_BENCH=OFF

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
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  for seed in $(seeds "$target"); do cp "$seed" "$corpus/"; done
  [ -d "$root/fuzz/corpus/$target" ] && cp "$root/fuzz/corpus/$target"/* "$corpus/"
  start=$(date +%s)
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$build/$target.log" 2>&1; then
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo "?")
    elapsed=$(( $(date +%s) - start ))
    rate=$( [ "$runs" != "?" ] && [ "$elapsed" -gt 0 ] && echo "$(( runs / elapsed ))" || echo "?")
    echo "fuzz: $target: $runs runs in $elapsed s ($rate a second), corpus $(ls "$corpus" | wc -l) inputs, no crash"
  else
    echo "fuzz: $target FAILED, see $build/$target.log and $crashes/" >&2
    tail -30 "$build/$target.log" >&2
    failed+=("$target")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}" >&2; exit 1; }
