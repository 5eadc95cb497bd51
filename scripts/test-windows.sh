#!/usr/bin/env bash
# Cross-builds what the Windows tests need and runs them under Wine: the
# Win32 platform and dialog backends' tests, the shipped templates read
# through the dialog layer, each program on a machine without controllers,
# the settings program on Wine's desktop (its main window, its picture in
# <build-dir>/screenshots/velmora-main.png, its close); then the i386 build's
# tests (<build-dir>-i386): the platform backend's, its DLLs' exports and its
# programs, in the same Wine prefix, which runs both; and capctl, capcheck and
# the settings program with the machine's controllers on the bus, against the
# Linux build's.
# Usage: scripts/test-windows.sh [build-dir] [linux-build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"  # Wine takes only absolute prefixes
i386_build="$build-i386"
"$root/scripts/build-windows.sh" "$build" platform_win32_tests win32_test_child ui_win32_tests resources_tests velmora_resources \
  capcheck resfiltcheck beepcheck drvclean capfltsetup capctl Velmora capscreenmap velmora_win32_program_tests \
  caplib_win32_tests velmora_win32_device_tests
"$root/scripts/build-windows.sh" --i386 "$i386_build" platform_win32_tests win32_test_child velmora_resources \
  caplib reslib capcheck capscreenmap caplib_win32_tests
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
# The same prefix at 150 % display scaling (144 pixels per inch), for the
# dialog layer's DPI tests.
dpi144="$build/wine-144dpi"
if [ ! -f "$dpi144/system.reg" ]; then
  echo "Making a Wine prefix at 144 DPI in $dpi144"
  wineserver -w
  rm -rf "$dpi144"
  cp -a "$WINEPREFIX" "$dpi144"
  WINEPREFIX="$dpi144" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  WINEPREFIX="$dpi144" wineserver -w
fi

# Wine's desktop for the window programs' tests (their CTest properties name
# this prefix): a prefix of its own with Wine's X11 driver, on a virtual X
# display that lives as long as this run. Without Xvfb those tests skip.
desktop="$build/wine-desktop"
xvfb=""
terminal=""
stop() {
  wineserver -k 2>/dev/null || true
  WINEPREFIX="$dpi144" wineserver -k 2>/dev/null || true
  WINEPREFIX="$desktop" wineserver -k 2>/dev/null || true
  WINEPREFIX="$build/wine-bus" wineserver -k 2>/dev/null || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ -n "$terminal" ]; then kill "$terminal" 2>/dev/null || true; fi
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

# A serial port for the serial tests: COM9 of the test prefix is a
# pseudo-terminal whose other side `script` holds for the run.
terminal_file="$build/serial-terminal"
rm -f "$terminal_file"
script -qfc "tty >'$terminal_file'; exec sleep 86400" /dev/null </dev/null >/dev/null 2>&1 &
terminal=$!
for _ in $(seq 50); do [ -s "$terminal_file" ] && break; sleep 0.1; done
if grep -q '^/dev/pts/' "$terminal_file" 2>/dev/null; then
  ln -sfn "$(cat "$terminal_file")" "$WINEPREFIX/dosdevices/com9"
  export VELMORA_TEST_SERIAL_PORT=COM9
fi

# A running server and one finished program first in each prefix: otherwise
# the first test can hang on Wine's background services holding its output
# pipes. A server left running by an earlier run of a prefix is used as it is.
for prefix in "$WINEPREFIX" "$dpi144" "$desktop"; do
  [ -f "$prefix/system.reg" ] || continue
  WINEPREFIX="$prefix" wineserver -p >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" wine cmd /c exit >/dev/null 2>&1
done
status=0
ctest --test-dir "$build" --output-on-failure -j"${VELMORA_JOBS:-$(nproc)}" --timeout 300 || status=$?
echo "test-windows: the i386 build's tests"
ctest --test-dir "$i386_build" --output-on-failure -j"${VELMORA_JOBS:-$(nproc)}" --timeout 300 || status=$?
# What Wine does not model, or a desktop without a display, is skipped; say why.
grep -hoE "Wine does not model .*|no X display .*" "$build/Testing/Temporary/LastTest.log" \
  "$i386_build/Testing/Temporary/LastTest.log" | sort -u | sed 's/^/skipped: /' || true

bus_start=$SECONDS
"$root/tests/windows_bus/run.sh" "$linux_build" "$build" || status=1
echo "controllers on the bus under Wine: $((SECONDS - bus_start)) s"
exit $status
