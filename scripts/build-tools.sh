# Sourced by the build scripts: the generator and, when installed, a compiler
# cache keyed on paths relative to the tree, so that every build folder and
# every checkout of the project shares its objects. Needs $root.
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$(dirname "$root")" CCACHE_NOHASHDIR=1
fi
# Every core the machine has, unless VELMORA_JOBS says otherwise.
jobs="${VELMORA_JOBS:-$(nproc)}"
