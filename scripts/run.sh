#!/usr/bin/env bash
# Installs dependencies, builds, and shows the default simulated machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/bin/velmora-sim" status
