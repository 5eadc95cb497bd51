#!/usr/bin/env bash
# Cross-builds what the Windows tests need and runs them under Wine: the
# Win32 platform and dialog backends' tests, the shipped templates read
# through the dialog layer, each program on a machine without controllers,
# the settings program on Wine's desktop (its main window, its picture in
# <build-dir>/screenshots/velmora-main.png, its close), and capctl and capcheck
# with the machine's controllers on the bus, against the Linux build's.
# Usage: scripts/test-windows.sh [build-dir] [linux-build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"
"$root/scripts/build-windows.sh" "$build" platform_win32_tests win32_test_child ui_win32_tests resources_tests velmora_resources \
  capcheck resfiltcheck beepcheck drvclean capfltsetup capctl Velmora capscreenmap velmora_win32_program_tests \
  velmora_win32_device_tests
# The Linux programs the bus tests compare with, and the bus itself.
linux_build="${2:-$root/build}"
bus_targets="velmora-sim capctl capcheck"
if pkg-config --exists umockdev-1.0 2>/dev/null; then bus_targets="$bus_targets velmora-hidbus"; fi
VELMORA_TARGETS="$bus_targets" "$root/scripts/build.sh" "$linux_build"

# A Wine prefix of the build's own, made once (about 20 s). Windows get Wine's
# null display driver: the tests need no X server.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making a Wine prefix in $WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
fi

# Wine's desktop for the window programs' tests (their CTest properties name
# this prefix): a prefix of its own with Wine's X11 driver, on a virtual X
# display that lives as long as this run. Without Xvfb those tests skip.
desktop="$build/wine-desktop"
xvfb=""
stop() {
  wineserver -k 2>/dev/null || true
  WINEPREFIX="$desktop" wineserver -k 2>/dev/null || true
  WINEPREFIX="$build/wine-bus" wineserver -k 2>/dev/null || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
}
trap stop EXIT
unset DISPLAY
if command -v Xvfb >/dev/null; then
  display_file="$build/xvfb-display"
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  if [ -s "$display_file" ]; then export DISPLAY=":$(tr -d '[:space:]' <"$display_file")"; fi
fi
if [ -n "${DISPLAY:-}" ] && [ ! -f "$desktop/system.reg" ]; then
  echo "Making a Wine prefix with a desktop in $desktop"
  WINEPREFIX="$desktop" wine wineboot -i >/dev/null 2>&1
  # No window manager runs on the virtual display: Wine draws the window
  # frames and captions itself, as Windows does.
  WINEPREFIX="$desktop" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  WINEPREFIX="$desktop" wineserver -w
fi

# A running server and one finished program first in each prefix: otherwise
# the first test can hang on Wine's background services holding its output
# pipes. A server left running by an earlier run of a prefix is used as it is.
for prefix in "$WINEPREFIX" "$desktop"; do
  [ -f "$prefix/system.reg" ] || continue
  WINEPREFIX="$prefix" wineserver -p >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" wine cmd /c exit >/dev/null 2>&1
done
status=0
ctest --test-dir "$build" --output-on-failure -j"${VELMORA_JOBS:-$(nproc)}" --timeout 300 || status=$?
# What Wine does not model, or a desktop without a display, is skipped; say why.
grep -hoE "Wine does not model .*|no X display .*" "$build/Testing/Temporary/LastTest.log" | sort -u |
  sed 's/^/skipped: /' || true

bus_start=$SECONDS
"$root/tests/windows_bus/run.sh" "$linux_build" "$build" || status=1
echo "controllers on the bus under Wine: $((SECONDS - bus_start)) s"
exit $status
