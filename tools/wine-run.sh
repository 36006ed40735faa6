#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in the given Wine prefix, finding Qt's
# DLLs in QT_BIN and MinGW's runtime DLLs where the cross compiler keeps them. The prefix is
# offline: nothing asks to download Mono or Gecko. CMake's CMAKE_CROSSCOMPILING_EMULATOR for
# the Windows build, so that ctest runs the test programs this way.
# With VARO_WINE_CAPTURE=1 (tools/windows-test.sh sets it for ctest) the program writes into
# files that are passed on once it has ended: a Wine service the program happens to start
# (services.exe, explorer.exe, rpcss.exe ...) inherits its standard streams and outlives it,
# and would hold the caller's pipes open until the Wine server ends.
# Usage: tools/wine-run.sh PREFIX QT_BIN PROGRAM [ARGUMENTS...]
set -euo pipefail
prefix=$1
qt_bin=$2
shift 2
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine keeps the QT_ variables of this side away from Windows programs, and hands them
# WINEQT_... as QT_...: so QT_QPA_PLATFORM and the like reach the programs under test.
for name in $(compgen -e); do
  if [[ "$name" == QT_* ]]; then export "WINE$name=${!name}"; fi
done
export WINEPATH="Z:$qt_bin;Z:$runtime;Z:/usr/x86_64-w64-mingw32/lib"
if [ "${VARO_WINE_CAPTURE:-0}" = 1 ]; then
  out=$(mktemp)
  err=$(mktemp)
  code=0
  wine "$@" < /dev/null > "$out" 2> "$err" || code=$?
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  exit "$code"
fi
exec wine "$@"
