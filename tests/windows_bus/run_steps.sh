#!/bin/sh
# Runs the steps of a step file on the machine in VELMORA_MACHINE, with the
# Linux build's programs or, inside the bus, the Windows build's under Wine.
# For step N it writes N.status, N.out (stdout and stderr) and N.log (the
# feature-report exchanges the step caused). Waits first, and after each plug
# or unplug, up to 60 tries, for Windows to list as many controllers as the
# machine has attached.
# Usage: run_steps.sh linux|windows STEP-FILE OUT-DIR LINUX-BIN WINDOWS-BIN
set -u
platform=$1 steps=$2 out=$3 linux_bin=$4 windows_bin=$5
sim="$linux_bin/velmora-sim"
mkdir -p "$out"
# Programs that leave marker files leave them in the output folder.
cd "$out" || exit 1

last_seq() { "$sim" log | tail -n 1 | cut -d' ' -f1; }

program() {  # the step's program word as this build runs it
  case "$1" in
    velmora-sim) echo "$sim" ;;
    *.exe) if [ "$platform" = windows ]; then echo "wine $windows_bin/$1"; else echo "$linux_bin/${1%.exe}"; fi ;;
  esac
}

# Until Windows lists as many controllers as the machine has attached: a plug
# or an unplug reaches Wine's device list a moment after the machine.
wait_for_listing() {
  attached=$("$sim" status | grep -E '^device +[^ ]+: pct ' | grep -vc '(unplugged)')
  for _ in $(seq 60); do
    listed=$(timeout 60 wine "$windows_bin/capctl.exe" list 2>/dev/null | grep -c '^[0-9]')
    [ "$listed" -eq "$attached" ] && break
    sleep 0.5
  done
}

if [ "$platform" = windows ]; then
  wineserver -p
  wait_for_listing
fi

n=0
grep -v '^#' "$steps" | grep -v '^[[:space:]]*$' | while read -r _expected _compare word args; do
  n=$((n + 1))
  before=$(last_seq)
  # Words are split on purpose: a step's arguments are plain words.
  # shellcheck disable=SC2086
  timeout 150 $(program "$word") $args >"$out/$n.out" 2>&1 </dev/null
  echo $? >"$out/$n.status"
  grep -v 'cannot be preloaded' "$out/$n.out" >"$out/$n.tmp"; mv "$out/$n.tmp" "$out/$n.out"
  "$sim" log --since "${before:-0}" >"$out/$n.log"
  case "$platform $word $args" in
    "windows velmora-sim plug"* | "windows velmora-sim unplug"*) wait_for_listing ;;
  esac
done

if [ "$platform" = windows ]; then wineserver -k; fi
exit 0
