#!/usr/bin/env bash
# Writes a PNG of every page and dialog of both controller families in every
# shipped language into build/screenshots/ (or <build-dir>/screenshots/):
# the settings program runs on the Qt backend offscreen on a fresh simulated
# demo machine (two PCT and two resistive controllers) and walks through its
# pages itself. Builds only what that run needs. Usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
"$root/scripts/install-deps.sh"
VELMORA_TARGETS="Velmora velmora-sim velmora-simprog capfltsetup capscreenmap" "$root/scripts/build.sh" "$build"
bin="$build/bin"
out="$build/screenshots"
rm -rf "$out"
mkdir -p "$out"
export VELMORA_MACHINE="$out/machine"
"$bin/velmora-sim" init --profile demo >/dev/null
# The tour ends on the language it started with; the catalogue keeps the user's choice.
QT_QPA_PLATFORM=offscreen VELMORA_SCREENSHOT="$out/main-window.png" VELMORA_SCREENSHOT_DIR="$out" "$bin/Velmora"
rm -rf "$VELMORA_MACHINE"
echo "Pictures in $out"
