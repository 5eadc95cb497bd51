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
# The sanitizer builds keep line tables only: all a sanitizer's report needs,
# for about a quarter less compile time than full debug information.
line_tables_only=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
