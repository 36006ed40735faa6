#!/usr/bin/env bash
# Starts the window under a virtual display and saves a PNG of every page: both
# languages disconnected, and both languages connected to simulated profiles 0, 4 and 9
# (the page-trigger page in both of its modes), the about box, and a backup in the Chinese
# window: Qt's own Save As dialog, the progress window half-way and after Cancel, and the
# box that follows; a bus scan with the list of units found, in both languages; a second
# controller after a first, with commands typed into the log pane and a saved log's note,
# in both languages. Pictures of an earlier run are replaced.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
bash tools/install-deps.sh
bash tools/build.sh
mkdir -p "$out"
# The Windows pictures are tools/windows-screenshots.sh's.
find "$out" -maxdepth 1 -name '*.png' ! -name 'windows-*.png' -delete
xvfb-run -a -s "-screen 0 1024x768x24" build/bin/varo-screenshots "$out"
ls "$out"
