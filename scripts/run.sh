#!/usr/bin/env bash
# Installs dependencies, builds, and runs the settings program Velmora on the
# default simulated machine (or the one VELMORA_MACHINE names). On a desktop
# it opens the main window; without a display it runs offscreen until the
# first device list is shown, saves the main window as a PNG and says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"
# The default machine is made from the demo profile the first time.
"$bin/velmora-sim" status >/dev/null 2>&1 || "$bin/velmora-sim" init --profile demo >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/Velmora"
fi
shot="$root/build/velmora-main-window.png"
echo "No display: running Velmora offscreen until its first device list is shown."
QT_QPA_PLATFORM=offscreen VELMORA_SCREENSHOT="$shot" exec "$bin/Velmora"
