#!/usr/bin/env bash
# Builds the Debian package of the utility (build/varo-setting_VERSION_ARCH.deb) and checks
# it with lintian. The maintainer is the distributor's, set when configuring:
#   cmake -S . -B build -DVARO_PACKAGE_MAINTAINER="Name <address>" && bash tools/package.sh
# Install it with: sudo apt install ./build/varo-setting_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if ! command -v lintian >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq lintian
fi
bash tools/build.sh
build_dir="${VARO_BUILD_DIR:-build}"
rm -f "$build_dir"/varo-setting_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
package=$(ls "$build_dir"/varo-setting_*.deb)
echo "package: $package"
dpkg-deb --info "$package" | sed -n 's/^ \(Depends\|Maintainer\):/  \1:/p'
# lintian exits non-zero on errors. The maintainer is the distributor's to set; while it is
# unset, the errors about its address are expected and the only ones let through.
report=$(lintian --no-tag-display-limit "$package" 2>&1) || true
echo "$report"
errors=$(grep '^E: ' <<<"$report" | grep -v 'maintainer-address-malformed\|maintainer-address-missing\|malformed-contact' || true)
if [ -n "$errors" ]; then
  echo "package: lintian reports errors" >&2
  exit 1
fi
echo "package: lintian reports no errors of the package's own"
