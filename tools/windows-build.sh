#!/usr/bin/env bash
# Builds the utility for 64-bit Windows on this Linux machine with MinGW-w64.
#
# Qt for Windows is built once per machine from Debian's own qt6-base source (the same
# version as this machine's Qt, Debian's patches applied) and the Qt Serial Port module in
# third_party/, into a folder outside the checkout:
#   ${VARO_WINDOWS_QT:-$HOME/.cache/varo-windows-qt}/<key>/qt
# <key> names what makes it (Qt version and Debian patch level, configure options, MinGW
# version, the toolchain file, the Serial Port archive); the stamp file beside it is written
# last, so a folder without it is unfinished and gets resumed. That takes about an hour on
# two cores; every later run finds the folder and only builds the programs.
#
# Usage: tools/windows-build.sh            Qt if needed, then the programs and the tests
#        tools/windows-build.sh --status   says whether Qt for Windows is there (exit 0 if so)
#        tools/windows-build.sh --qt       only Qt for Windows
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
qt_base="${VARO_WINDOWS_QT:-$HOME/.cache/varo-windows-qt}"
jobs="${VARO_WINDOWS_JOBS:-$(nproc)}"
build_dir="${VARO_WINDOWS_BUILD_DIR:-build-windows}"
triple=x86_64-w64-mingw32
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
serialport_archive=third_party/qtserialport-6.4.2.tar.xz

# Everything the cross build uses from apt: the compilers, the host Qt whose moc, rcc and
# uic the Windows Qt uses, the tools to unpack Debian's source, and for the tests and the
# package Wine, a virtual display, NSIS and the icon tools.
install_packages() {
  local packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
                  dpkg-dev qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
                  qt6-translations-l10n "$@")
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# The configure options of qtbase: what the utility uses (Core, Gui, Widgets, Network,
# Test, the Windows platform and styles), FreeType for the offscreen platform, every
# library Qt bundles taken from its own copy so the package needs no other DLL.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_network=ON -DFEATURE_openssl=OFF -DFEATURE_icu=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
)

package_version() { dpkg-query -W -f '${Version}' "$1" 2>/dev/null || echo none; }
host_qt_version() { package_version qt6-base-dev-tools; }

qt_key_text() {
  echo "qt6-base $(host_qt_version)"
  echo "mingw $(package_version g++-mingw-w64-x86-64-posix) $(package_version mingw-w64-x86-64-dev)"
  echo "toolchain $(sha256sum < "$toolchain" | cut -d' ' -f1)"
  echo "serialport $(sha256sum < "$serialport_archive" | cut -d' ' -f1)"
  echo "options ${qt_options[*]}"
}

qt_dir() {
  local version
  version=$(host_qt_version)
  echo "$qt_base/qt-${version%%+*}-$(qt_key_text | sha256sum | cut -c1-12)"
}

# 0 when Qt for Windows is complete for this key.
qt_present() {
  local dir
  dir=$(qt_dir)
  [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$(qt_key_text)" ]
}

build_qt() {
  local dir work version apt_dir source_dir
  dir=$(qt_dir)
  work="$dir/work"
  version=$(host_qt_version)
  mkdir -p "$work"
  echo "windows-build: building Qt $version for Windows in $dir (about an hour on two cores)"
  rm -f "$dir/stamp"
  # The Windows Qt chain-loads its toolchain file from every later build: a copy that stays.
  cp "$toolchain" "$dir/toolchain.cmake"

  # Debian's source, fetched through a private apt set-up so the machine's stays untouched.
  apt_dir="$work/apt"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > "$apt_dir/sources/debian-src.sources"
  local apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
                  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                  -o APT::Sandbox::User=root)
  source_dir="$work/qt6-base-$version"
  if [ ! -f "$source_dir/.unpacked" ]; then
    apt-get "${apt_opts[@]}" -qq update
    rm -rf "$work/download" "$source_dir"
    mkdir -p "$work/download"
    (cd "$work/download" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version")
    # dpkg-source applies Debian's patches, security fixes among them.
    dpkg-source -x "$work/download"/qt6-base_*.dsc "$source_dir"
    touch "$source_dir/.unpacked"
  fi

  cmake -G Ninja -S "$source_dir" -B "$work/build-qtbase" \
    -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$dir/qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}"
  cmake --build "$work/build-qtbase" -j "$jobs"
  cmake --install "$work/build-qtbase"

  # Qt Serial Port, checked against its recorded sum, built with that Qt.
  (cd third_party && sha256sum -c --quiet SHA256SUMS)
  rm -rf "$work/qtserialport"
  mkdir -p "$work/qtserialport"
  tar -xJf "$serialport_archive" -C "$work/qtserialport" --strip-components=1
  "$dir/qt/bin/qt-cmake" -G Ninja -S "$work/qtserialport" -B "$work/build-qtserialport" \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build "$work/build-qtserialport" -j "$jobs"
  cmake --install "$work/build-qtserialport"

  # The licences of what Qt bundles go with the package: kept beside the folder.
  mkdir -p "$dir/licenses"
  cp "$source_dir/debian/copyright" "$dir/licenses/qtbase-debian-copyright"
  for d in "$source_dir/LICENSES" "$source_dir"/LICENSE.*; do
    [ -e "$d" ] && cp -r "$d" "$dir/licenses/qtbase-$(basename "$d")"
  done
  for d in "$work/qtserialport/LICENSES" "$work/qtserialport"/LICENSE.*; do
    [ -e "$d" ] && cp -r "$d" "$dir/licenses/qtserialport-$(basename "$d")"
  done
  find "$source_dir/src/3rdparty" -name 'qt_attribution.json' -print0 |
    while IFS= read -r -d '' f; do
      rel=${f#"$source_dir/"}
      mkdir -p "$dir/licenses/attributions/$(dirname "$rel")"
      cp "$f" "$dir/licenses/attributions/$rel"
      for lic in "$(dirname "$f")"/*LICENSE* "$(dirname "$f")"/*COPYING* "$(dirname "$f")"/*LICENCE*; do
        [ -f "$lic" ] && cp "$lic" "$dir/licenses/attributions/$(dirname "$rel")/"
      done
    done
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/licenses/mingw-gcc-copyright" 2>/dev/null || true
  cp /usr/share/doc/mingw-w64-common/copyright "$dir/licenses/mingw-w64-copyright" 2>/dev/null || true

  rm -rf "$work"
  qt_key_text > "$dir/stamp"
  echo "windows-build: Qt for Windows ready in $dir/qt"
}

case "${1:-}" in
  --status)
    if qt_present; then
      echo "windows-build: Qt for Windows is present: $(qt_dir)/qt"
      exit 0
    fi
    echo "windows-build: Qt for Windows is not built (expected in $(qt_dir)); build it with: bash tools/windows-build.sh --qt"
    exit 1
    ;;
  --qt)
    install_packages
    qt_present || build_qt
    echo "windows-build: Qt for Windows is present: $(qt_dir)/qt"
    exit 0
    ;;
  "") ;;
  *)
    echo "usage: tools/windows-build.sh [--status | --qt]" >&2
    exit 2
    ;;
esac

install_packages
qt_present || build_qt
