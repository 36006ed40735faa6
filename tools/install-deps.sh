#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(build-essential cmake clang-format qt6-base-dev qt6-serialport-dev libgl-dev
          xvfb xauth clang libclang-rt-14-dev
          help2man desktop-file-utils appstream man-db ccache
          ser2net)
# What the installed utility needs at run time that no library names (fonts, Qt's own
# translations): one list, which the .deb's dependencies are made from too.
while read -r p; do
  [[ "$p" =~ ^[a-z0-9] ]] && packages+=("$p")
done < packaging/runtime-packages.txt
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
