# Shared by scripts/run, scripts/test and scripts/soak: configure once, then build incrementally.
# They default to the Check build, so that they share the build folder without rebuilding.

# How scripts/test (and so CI) builds: quick to compile, in unity batches, linked by lld.
# VOSTREL_UNITY_BUILD=OFF in the environment compiles file by file.
VOSTREL_CHECK_BUILD_TYPE=Check
VOSTREL_CHECK_OPTIONS=(-DVOSTREL_UNITY_BUILD="${VOSTREL_UNITY_BUILD:-ON}" -DVOSTREL_USE_LLD=ON
  -DVOSTREL_BUILD_TESTS=ON -DVOSTREL_BUILD_BENCH=ON)

configure_and_build() {
  local dir=$1; shift
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-$VOSTREL_CHECK_BUILD_TYPE}" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
