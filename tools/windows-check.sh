#!/usr/bin/env bash
# Compiles every C++ source of the window (varo-setting) and the command line (varo-cli),
# with the libraries of the project they link, for Windows with MinGW-w64's g++, syntax
# only: this machine's Qt headers, the programs' own definitions and include folders, and
# _WIN32 from the compiler. A source that no longer compiles for Windows fails the run.
# Usage: tools/windows-check.sh [SOURCE...]   (only those sources of the programs)
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq g++-mingw-w64-x86-64-posix
fi
build_dir="${VARO_BUILD_DIR:-build}"
# Configuring writes the lists of sources, definitions and include folders.
cmake -S . -B "$build_dir" >/dev/null
mkspecs=$(qtpaths6 --query QT_HOST_DATA 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6)/mkspecs
failed=0
checked=()
for list in "$build_dir"/windows-check/*.txt; do
  flags=(-fsyntax-only -std=c++20 -Wall -Wextra)
  read -r -a defines <<< "$(sed -n 's/^defines: //p' "$list")"
  read -r -a includes <<< "$(sed -n 's/^includes: //p' "$list")"
  for d in "${defines[@]}"; do flags+=("-D$d"); done
  for i in "${includes[@]}"; do
    # The Linux build's platform folder gives way to the Windows one, and Linux's own
    # system headers (named for OpenGL) to the compiler's.
    [[ "$i" == */mkspecs/linux-g++ ]] && i="$mkspecs/win32-g++"
    [[ "$i" == /usr/include ]] && continue
    # Qt's headers are the system's: their warnings are Qt's, not ours.
    if [[ "$i" == "$PWD"* || "$i" == "$(realpath -m "$build_dir")"* ]]; then
      flags+=("-I$i")
    else
      flags+=(-isystem "$i")
    fi
  done
  mapfile -t sources < <(grep -v '^defines: \|^includes: ' "$list" | grep . || true)
  checked+=("${sources[@]}")
  if [ $# -gt 0 ]; then
    only=()
    for source in "${sources[@]}"; do
      for wanted in "$@"; do
        [ "$(realpath -m "$wanted")" = "$source" ] && only+=("$source")
      done
    done
    sources=("${only[@]}")
  fi
  echo "$(basename "$list" .txt): ${#sources[@]} sources"
  [ ${#sources[@]} -eq 0 ] && continue
  # One compiler per core: each source pulls in a good part of Qt.
  printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$(nproc)" -I{} sh -c '"$0" "$@" {} || { echo "FAILED: {}"; exit 1; }' \
      "$compiler" "${flags[@]}" || failed=1
done
if [ ${#checked[@]} -eq 0 ]; then
  echo "windows-check: no sources listed in $build_dir/windows-check" >&2
  exit 1
fi
if [ "$failed" -ne 0 ]; then
  echo "windows-check: some sources do not compile for Windows" >&2
  exit 1
fi
echo "windows-check: every source compiles for Windows"
