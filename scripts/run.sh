#!/usr/bin/env bash
# Installs dependencies, builds what it runs, and runs the settings program
# Velmora on the default simulated machine (made from the demo profile on first
# use) or on the one VELMORA_MACHINE names. On a desktop it opens the main
# window; without a display it runs offscreen until the first device list is
# shown, saves the main window as a PNG and says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Velmora and what it starts: the mapping tool, the filter-driver installer and
# the machine's own programs; velmora-sim to make or inspect a machine; the
# shipped resources. The tests are left to scripts/test.sh.
VELMORA_TARGETS="Velmora capscreenmap capfltsetup velmora-simprog velmora-sim velmora_resources" \
  "$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/Velmora"
fi
shot="$root/build/velmora-main-window.png"
echo "No display: running Velmora offscreen until its first device list is shown."
QT_QPA_PLATFORM=offscreen VELMORA_SCREENSHOT="$shot" exec "$bin/Velmora"
