#!/usr/bin/env bash
# Pictures of the Windows build under Wine, for the README: the window's first page connected
# to a simulated controller through a mapped COM port, in Chinese and in English
# (windows-page1-zh.png, windows-page1-en.png), and the installer's first page
# (windows-installer.png), under docs/screenshots/ or the folder given. Not part of CI; run
# tools/windows-build.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
build_dir=$(realpath -m "${VARO_WINDOWS_BUILD_DIR:-build-windows}")
linux_build=$(realpath -m "${VARO_BUILD_DIR:-build}")
missing=()
for p in xvfb xdotool imagemagick; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
qt=$(bash tools/windows-build.sh --qt-dir)
[ -x "$linux_build/bin/varo-sim" ] || bash tools/build.sh
version=$(sed -n 's/^project(varo-setting VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
export WINEPREFIX="${VARO_WINE_PREFIX:-$build_dir/wine}"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wine_run=(tools/wine-run.sh "$WINEPREFIX" "$qt/bin")
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
display=:$((190 + RANDOM % 50))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
mkdir -p "$out"

# The window in a Wine desktop of its own, which draws the frame Windows would.
"$linux_build/bin/varo-sim" --ident "VARO_M410_V20 0 2 5" --link "$WINEPREFIX/dosdevices/com5" \
  < /dev/null > /dev/null &
pids+=($!)
VARO_REPORT_MAPPED=1 VARO_REPORT_CONTROLS=btnComport \
  "${wine_run[@]}" explorer /desktop=varo,1024x768 "$build_dir/bin/varo-setting.exe" --port COM5 \
  > "$work/window.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q '^control btnComport' "$work/window.out" && break; sleep 0.1; done
read -r _ _ x y < <(grep '^control btnComport' "$work/window.out")
sleep 2
xdotool mousemove "$x" "$y" click 1
sleep 4
import -window root "$out/windows-page1-zh.png"
xdotool key alt+l
sleep 1
xdotool key e
sleep 2
import -window root "$out/windows-page1-en.png"
wineserver -k 2>/dev/null || true
sleep 1

# The installer's first page.
"${wine_run[@]}" explorer /desktop=setup,640x480 \
  "$build_dir/package/varo-setting-$version-setup.exe" >/dev/null 2>&1 &
pids+=($!)
sleep 8
import -window root -crop 640x480+0+0 +repage "$out/windows-installer.png"
ls "$out"/windows-*.png
