#!/usr/bin/env bash
# The Windows build with a controller: the machine's controllers on the bus
# (velmora-hidbus), seen under Wine through winebus's hidraw backend. The
# same steps run on the Linux build and, under Wine, on the Windows build, on
# copies of one machine; their report bytes, exit statuses and outputs must be
# the same. Skips, saying why, without Wine or without the bus.
# Usage: tests/windows_bus/run.sh LINUX-BUILD WINDOWS-BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
linux_bin="$(cd "$1/bin" && pwd)" windows_build="$(cd "$2" && pwd)"
windows_bin="$windows_build/bin"
for need in "$linux_bin/velmora-hidbus:umockdev (libumockdev-dev) is not installed" \
            "$(command -v wine || echo /nonexistent):Wine is not installed"; do
  if [ ! -x "${need%%:*}" ]; then echo "skipped: controllers on the bus under Wine: ${need#*:}"; exit 0; fi
done

work="$windows_build/windows-bus"
rm -rf "$work"; mkdir -p "$work"
# A prefix of its own, made once, whose winebus reads hidraw nodes (its SDL
# bus off), with Wine's desktop on the X display scripts/test-windows.sh starts.
export WINEPREFIX="$windows_build/wine-bus" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making a Wine prefix for the bus in $WINEPREFIX"
  timeout 300 wine wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f >/dev/null 2>&1
  timeout 120 wineserver -w
fi
stop() { wineserver -k 2>/dev/null || true; }
trap stop EXIT
# What an earlier run kept in the registry would change the library's choices.
wine reg delete 'HKLM\System\CurrentControlSet\Control\PVlmra' /f >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true

# One machine for both builds: its flash written once, so that both read the
# same serial number, and nothing of it in the registry.
sim="$linux_bin/velmora-sim"
export VELMORA_MACHINE="$work/seed"
"$sim" init >/dev/null
"$linux_bin/capctl" get all 0 >/dev/null
"$linux_bin/capctl" get all 1 >/dev/null
for key in 'System\CurrentControlSet\Control\PVlmra' 'System\CurrentControlSet\Control\PVlmra\Default'; do
  "$sim" reg query "$key" | cut -d' ' -f1 | while read -r value; do "$sim" reg delete "$key" "$value"; done
done
cp -a "$work/seed" "$work/linux-machine"
cp -a "$work/seed" "$work/windows-machine"

steps="$here/capctl_steps"
start=$SECONDS
VELMORA_MACHINE="$work/linux-machine" "$here/run_steps.sh" linux "$steps" "$work/linux" "$linux_bin" "$windows_bin"
VELMORA_MACHINE="$work/windows-machine" timeout 900 "$linux_bin/velmora-hidbus" --layout collection -- \
  "$here/run_steps.sh" windows "$steps" "$work/windows" "$linux_bin" "$windows_bin" 2> >(grep -v 'cannot be preloaded' >&2)
status=0
"$here/compare_steps.sh" "$steps" "$work/linux" "$work/windows" || status=1
echo "capctl and capcheck on the bus: $(grep -cv '^#\|^$' "$steps") steps in $((SECONDS - start)) s, $([ $status = 0 ] && echo same on Linux and Windows || echo DIFFERENT)"

# The settings program on Wine's desktop, expecting what the Linux build reads.
# The first controller reports as a mouse, in its flash too, where the
# program reads it, so that its Mouse page's right-click delay slider is enabled.
start=$SECONDS
velmora_machine="$work/velmora-machine"
export VELMORA_MACHINE="$velmora_machine"
cp -a "$work/seed" "$velmora_machine"
"$linux_bin/capctl" set digitizer 0 0 >/dev/null
"$linux_bin/capctl" call WriteToFlash 0 >/dev/null
for key in 'System\CurrentControlSet\Control\PVlmra' 'System\CurrentControlSet\Control\PVlmra\Default'; do
  "$sim" reg query "$key" | cut -d' ' -f1 | while read -r value; do "$sim" reg delete "$key" "$value"; done
done
cp -a "$velmora_machine" "$work/slider-machine"
listed=$("$linux_bin/capctl" list)
export VELMORA_BUS_CONTROLLERS=$(grep -c '^[0-9]' <<<"$listed")
export VELMORA_BUS_FIRMWARE=$(sed -n '1s/.* firmware=\([^ ]*\).*/\1/p' <<<"$listed")
wine reg delete 'HKLM\System\CurrentControlSet\Control\PVlmra' /f >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
seen=$("$sim" log | tail -n 1 | cut -d' ' -f1)
timeout 600 "$linux_bin/velmora-hidbus" --layout collection -- sh -c \
  'wineserver -p; timeout 300 wine "$1"; code=$?; wineserver -k; exit $code' sh "$windows_build/tests/velmora_win32_device_tests.exe" \
  >"$work/velmora.out" 2>&1 || status=1
tr -d '\r' <"$work/velmora.out" | grep -E '^\[ +(OK|FAILED|SKIPPED) +\]|Failure|^\.\./|^  |no X display' || true
# The slider's report: what the Linux build sends for the same value, in the log.
position=$(tr -d '\r' <"$work/velmora.out" | sed -n 's/^right-click delay slider at \([0-9]*\)$/\1/p')
if [ -n "$position" ]; then
  "$sim" log --since "${seen:-0}" | grep -E '^[0-9]+ set_feature pct1 ' | cut -d' ' -f2- | sed -E 's/( 00)+$//' \
    >"$work/velmora.reports"
  VELMORA_MACHINE="$work/slider-machine" "$here/run_steps.sh" linux <(echo "0 same capctl.exe set righttime 0 $position") \
    "$work/slider" "$linux_bin" "$windows_bin"
  # Every report it sends, the command with the value among them.
  grep -E '^[0-9]+ set_feature pct1 ' "$work/slider/1.log" | cut -d' ' -f2- | sed -E 's/( 00)+$//' >"$work/slider.reports"
  if [ -s "$work/slider.reports" ] && ! grep -vqFx -f "$work/velmora.reports" "$work/slider.reports"; then
    echo "the right-click delay slider at $position reached the controller"
  else
    echo "the right-click delay slider at $position: no report of it in the machine's log"; status=1
  fi
fi
echo "Velmora.exe with the controllers on the bus: $((SECONDS - start)) s"
echo "skipped: Wine does not model indexed strings (HidD_GetIndexedString fails): the direct family's XML ids read 0"
echo "not compared: the flash frames' spare bytes, which the library fills at random (frames are compared by header and length)"
echo "skipped: Wine does not model device-node status: capcheck check asks 61 times, its report bytes are not compared"
echo "skipped: Wine does not model HID collections of one interface (&COLnn in the device path): one node per collection gives &mi_nn"
exit $status
