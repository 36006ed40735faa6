#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window with a simulated controller.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the window cannot open here." >&2
  echo "Try the command-line twin instead, for example:" >&2
  echo "  build/bin/varo-sim &   # prints the device path of a simulated controller" >&2
  echo "  build/bin/varo-cli --port <that path> send ver" >&2
  exit 1
fi
if [ -x build/bin/varo-setting ]; then
  exec build/bin/varo-setting --demo
fi
# Until the window exists: ask a simulated controller for its version.
sim_out=$(mktemp)
build/bin/varo-sim >"$sim_out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
build/bin/varo-cli --port "$(head -n1 "$sim_out")" send ver
