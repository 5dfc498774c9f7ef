# Shared settings of the build scripts (sourced).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
# CI's two builds (-O3, and the sanitizers' -g1) take about 2 GB of cache between them: a smaller
# cap evicts the first build's objects while the second compiles, and every run starts cold.
if [[ "${CI:-}" == "true" ]]; then
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
else
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
fi
jobs=${QX_JOBS:-$(nproc 2>/dev/null || echo 2)}

# configure_and_build DIR [cmake args...] [--target TARGET...]: what follows --target is built
# instead of the whole tree.
configure_and_build() {
  local dir=$1
  shift
  local args=() targets=()
  while (($#)); do
    if [[ $1 == --target ]]; then
      shift
      targets=("$@")
      break
    fi
    args+=("$1")
    shift
  done
  cmake -S "$root" -B "$root/$dir" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$root/$dir" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
}

# check_self_contained DIR: every source and header compiles on its own with the flags of the
# build folder DIR, built before (scripts/self_contained_ninja.py says how).
check_self_contained() {
  python3 "$root/scripts/self_contained_ninja.py" "$root/$1"
  ninja -C "$root/$1/self_contained" --quiet -j "$jobs"
}
