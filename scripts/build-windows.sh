#!/usr/bin/env bash
# Cross-builds the suite for Windows with MinGW-w64: x86-64, and the i386
# deliverables (caplib.dll, capcheck.exe, capscreenmap.exe and reslib.dll).
# Usage: scripts/build-windows.sh [--i386] [build-dir] [targets...]
#   Installs the cross tools and Wine first. With no targets, builds everything
#   for x86-64 and the i386 deliverables beside it (<build-dir>-i386), and lays
#   out the suite as installed: <build-dir>/Velmora-<version>-win64/, the i386
#   programs in its x86/ folder, and a zip of that folder beside it.
#   With --i386, builds the given targets (by default the i386 deliverables)
#   in the i386 build, <build-dir>-i386 unless build-dir is given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
i386_targets=(caplib reslib capcheck capscreenmap velmora_resources)
arch=x86_64
if [ "${1:-}" = "--i386" ]; then arch=i386; shift; fi
if [ $arch = i386 ]; then
  build="${1:-$root/build-windows-i386}"; shift || true
  toolchain="$root/cmake/toolchain-mingw-w64-i686.cmake"
  [ $# -gt 0 ] || set -- "${i386_targets[@]}"
else
  build="${1:-$root/build-windows}"; shift || true
  toolchain="$root/cmake/toolchain-mingw-w64.cmake"
fi
"$root/scripts/install-deps.sh" --windows
source "$root/scripts/build-tools.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # -O2 as in the Linux build: GCC 12's -O3 warns falsely about bounds in std::vector.
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
else
  cmake -S "$root" -B "$build" >/dev/null
fi
if [ $# -gt 0 ]; then
  targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  echo "build-windows: $* for $arch in $build, $jobs jobs"
  cmake --build "$build" -j"$jobs" "${targets[@]}"
  exit 0
fi
echo "build-windows: everything for x86_64 in $build, $jobs jobs"
cmake --build "$build" -j"$jobs"
i386_build="$build-i386"
"$0" --i386 "$i386_build"

# The installed layout: programs and DLLs, the factory defaults, the language
# catalogue with its files, the logo, the driver packages the programs use, and
# the window programs' templates, images and string tables in resources/. The
# i386 programs go in x86/ with their DLLs and what they read beside
# themselves: the factory defaults and resources/.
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
mkdir -p "$suite/x86"
i386_bin="$i386_build/bin"
cp "$i386_bin/capcheck.exe" "$i386_bin/capscreenmap.exe" "$i386_bin/caplib.dll" "$i386_bin/reslib.dll" \
   "$i386_bin/Orvane.ini" "$suite/x86/"
cp -r "$i386_bin/resources" "$suite/x86/"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "suite laid out in $suite (i386 programs in x86/) and $suite.zip"
