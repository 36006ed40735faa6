#!/usr/bin/env bash
# Configures and builds everything into ./build (or the folder in VARO_BUILD_DIR).
# VARO_CMAKE_ARGS adds configure options, for example -DVARO_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${VARO_BUILD_DIR:-build}"
read -r -a extra <<< "${VARO_CMAKE_ARGS:-}"
# A compiler cache makes a second build of the same sources (CI's plain and sanitizer
# runs, a fresh clone) quick; paths are taken relative to the checkout, so that clones in
# different folders share it.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD"
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
