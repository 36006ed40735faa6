#!/usr/bin/env bash
# Configures and builds everything into ./build (or the folder in VARO_BUILD_DIR).
# VARO_CMAKE_ARGS adds configure options, for example -DVARO_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${VARO_BUILD_DIR:-build}"
read -r -a extra <<< "${VARO_CMAKE_ARGS:-}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
