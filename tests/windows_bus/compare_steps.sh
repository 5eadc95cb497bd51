#!/bin/sh
# Compares what the Linux and the Windows build did in each step of a step
# file (run_steps.sh's output folders): the report bytes the controllers
# exchanged, the exit status and, for "same" steps, the output. A report is
# compared without its trailing zeros, since it reaches the device zero-padded
# to its collection's feature length: the simulated backend logs the caller's
# length, hidraw the declared one. Indexed strings are left out: Wine does not
# model them. A "status" step's report bytes are not compared; in a "frame"
# step, the flash frames written and read back are compared by their header
# and length only, as the library fills each new frame's spare bytes at random
# before it enciphers it. Prints each difference; exits 1 when there is one.
# Usage: compare_steps.sh STEP-FILE LINUX-OUT WINDOWS-OUT
set -u
steps=$1 linux=$2 windows=$3
reports() {
  grep -E '^[0-9]+ (set|get)_feature ' "$1" | cut -d' ' -f2- | sed -E 's/( 00)+$//' |
    if [ "$2" = frame ]; then perl -pe 's/^(\S+ \S+ (?:08 A8|07 A1) 22 00)(.*)$/my ($h, $f) = ($1, $2); $h . ($f =~ s{[0-9A-F]{2}}{XX}gr)/e'; else cat; fi
}
failed=0 n=0
while read -r expected compare word args; do
  n=$((n + 1))
  step="step $n ($word $args)"
  linux_status=$(cat "$linux/$n.status" 2>/dev/null || echo none)
  windows_status=$(cat "$windows/$n.status" 2>/dev/null || echo none)
  if [ "$windows_status" != "$linux_status" ]; then
    echo "$step: exit status $windows_status on Windows, $linux_status on Linux"; failed=1
  elif [ "$expected" != "*" ] && [ "$linux_status" != "$expected" ]; then
    echo "$step: exit status $linux_status, expected $expected"; failed=1
  fi
  reports "$linux/$n.log" "$compare" >"$linux/$n.reports" || true
  reports "$windows/$n.log" "$compare" >"$windows/$n.reports" || true
  if [ "$compare" != status ] && ! diff -u "$linux/$n.reports" "$windows/$n.reports" >"$windows/$n.diff"; then
    echo "$step: different report bytes (- Linux, + Windows):"; sed -n '3,$p' "$windows/$n.diff" | grep '^[-+]' | head -n 20
    failed=1
  fi
  if [ "$compare" != bytes ] && ! tr -d '\r' <"$windows/$n.out" | cmp -s - "$linux/$n.out"; then
    echo "$step: different output (- Linux, + Windows):"; tr -d '\r' <"$windows/$n.out" | diff "$linux/$n.out" - | head -n 20
    failed=1
  fi
done <<STEPS
$(grep -v '^#' "$steps" | grep -v '^[[:space:]]*$')
STEPS
exit $failed
