#!/usr/bin/env bash
# Cross-builds the suite for 64-bit Windows with MinGW-w64.
# Usage: scripts/build-windows.sh [build-dir] [targets...]
#   Installs the cross tools and Wine first. With no targets, builds everything
#   and lays out the suite as installed: <build-dir>/Velmora-<version>-win64/
#   and a zip of that folder beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"; shift || true
"$root/scripts/install-deps.sh" --windows
source "$root/scripts/build-tools.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # -O2 as in the Linux build: GCC 12's -O3 warns falsely about bounds in std::vector.
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
else
  cmake -S "$root" -B "$build" >/dev/null
fi
if [ $# -gt 0 ]; then
  targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  echo "build-windows: $* in $build, $jobs jobs"
  cmake --build "$build" -j"$jobs" "${targets[@]}"
  exit 0
fi
echo "build-windows: everything in $build, $jobs jobs"
cmake --build "$build" -j"$jobs"

# The installed layout: programs and DLLs, the factory defaults, the language
# catalogue with its files, the logo, the driver packages the programs use, and
# the window programs' templates, images and string tables in resources/.
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="Velmora-$version-win64"
bin="$build/bin"
suite="$build/$name"
rm -rf "$suite" "$suite.zip"
mkdir -p "$suite/lang"
for program in Velmora capscreenmap capfltsetup drvclean capcheck resfiltcheck beepcheck capctl; do
  if [ -f "$bin/$program.exe" ]; then cp "$bin/$program.exe" "$suite/"; else echo "not built yet: $program.exe"; fi
done
cp "$bin/caplib.dll" "$bin/reslib.dll" "$bin/Orvane.ini" "$bin/language.ini" "$bin/main.bmp" \
   "$bin/capfilt.inf" "$bin/resfilt.inf" "$suite/"
cp "$bin"/lang/*.ini "$suite/lang/"
cp -r "$bin/resources" "$suite/"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "suite laid out in $suite and $suite.zip"
