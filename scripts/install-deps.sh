#!/usr/bin/env bash
# Installs every build and test dependency from Debian packages.
# Idempotent: packages already present are not fetched again.
# Usage: scripts/install-deps.sh [--windows]   (--windows: the MinGW-w64 cross
# tools, Wine to run their programs, and GoogleTest's sources to build for them)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  clang libclang-rt-dev  # the fuzz targets (libFuzzer with ASan and UBSan)
  binutils-mingw-w64-x86-64  # windres, against which a test checks the dialog templates' reading
  xvfb xauth openbox wmctrl xdotool x11-utils libx11-dev  # the settings program on a real X display with a window manager
  umockdev libumockdev-dev  # a controller on the bus: hidraw nodes answered by the simulated machine
)
if [ "${1:-}" = "--windows" ]; then
  # The posix thread model: the win32 one has no std::mutex or std::thread.
  PACKAGES=(cmake ninja-build ccache googletest
            g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
            g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
            wine wine64 wine32:i386 xvfb xauth umockdev libumockdev-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# wine32 is an i386 package.
case " ${missing[*]} " in
  *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
esac
echo "install-deps: installing ${missing[*]} (a few minutes on a fresh machine)"
log=$(mktemp)
if ! { $SUDO apt-get update -qq && \
       DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
rm -f "$log"
echo "install-deps: done"
