#!/usr/bin/env bash
# Cross-builds what the Windows tests need and runs them under Wine: the
# Win32 platform and dialog backends' tests, the shipped templates read
# through the dialog layer, and each console program on a machine without
# controllers. Usage: scripts/test-windows.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"
"$root/scripts/build-windows.sh" "$build" platform_win32_tests win32_test_child ui_win32_tests resources_tests velmora_resources \
  capcheck resfiltcheck beepcheck drvclean capfltsetup capctl

# A Wine prefix of the build's own, made once (about 20 s). Windows get Wine's
# null display driver: the tests need no X server.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making a Wine prefix in $WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
fi
# A running server and one finished program first: otherwise the first test
# can hang on Wine's background services holding its output pipes. A server
# left running by an earlier run of this prefix is used as it is.
wineserver -p >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1
status=0
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 || status=$?
# What Wine does not model is skipped; say why.
grep -ho "Wine does not model .*" "$build/Testing/Temporary/LastTest.log" | sort -u | sed 's/^/skipped: /' || true
exit $status
