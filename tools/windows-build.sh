#!/usr/bin/env bash
# Builds the utility for 64-bit Windows on this Linux machine with MinGW-w64.
#
# Qt for Windows is built once per machine from Debian's own qt6-base source (the same
# version as this machine's Qt, Debian's patches applied) and the Qt Serial Port module in
# third_party/, into a folder outside the checkout:
#   ${VARO_WINDOWS_QT:-$HOME/.cache/varo-windows-qt}/<key>/qt
# <key> names what makes it (Qt version and Debian patch level, configure options, MinGW
# version, the toolchain file, the Serial Port archive); the stamp file beside it is written
# last, so a folder without it is unfinished and gets resumed. That takes about 40 minutes on
# two idle cores; every later run finds the folder and only builds the programs.
#
# Then the programs and the test programs are cross-built in build-windows/ (or
# $VARO_WINDOWS_BUILD_DIR) with the toolchain file cmake/mingw-w64-x86_64.cmake, and packaged:
# a folder laid out as Qt's deployment tool lays one out, checked for every DLL the programs
# import, zipped as varo-setting-VERSION-windows-x64.zip, and an NSIS installer
# varo-setting-VERSION-setup.exe. tools/windows-test.sh tests them under Wine.
#
# Usage: tools/windows-build.sh            Qt if needed, the programs, the zip and installer
#        tools/windows-build.sh --status   says whether Qt for Windows is there (exit 0 if so)
#        tools/windows-build.sh --qt       only Qt for Windows
#        tools/windows-build.sh --qt-dir   prints the folder of Qt for Windows (exit 1: none)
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
                  qt6-translations-l10n ccache nsis librsvg2-bin icoutils python3
                  fonts-arphic-ukai fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
                  "$@")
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
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF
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
  echo "windows-build: building Qt $version for Windows in $dir (about 40 minutes on two idle cores)"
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
    if [ -e "$d" ]; then cp -r "$d" "$dir/licenses/qtbase-$(basename "$d")"; fi
  done
  for d in "$work/qtserialport/LICENSES" "$work/qtserialport"/LICENSE.*; do
    if [ -e "$d" ]; then cp -r "$d" "$dir/licenses/qtserialport-$(basename "$d")"; fi
  done
  find "$source_dir/src/3rdparty" -name 'qt_attribution.json' -print0 |
    while IFS= read -r -d '' f; do
      rel=${f#"$source_dir/"}
      mkdir -p "$dir/licenses/attributions/$(dirname "$rel")"
      cp "$f" "$dir/licenses/attributions/$rel"
      for lic in "$(dirname "$f")"/*LICENSE* "$(dirname "$f")"/*COPYING* "$(dirname "$f")"/*LICENCE*; do
        if [ -f "$lic" ]; then cp "$lic" "$dir/licenses/attributions/$(dirname "$rel")/"; fi
      done
    done
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/licenses/mingw-gcc-copyright" 2>/dev/null || true
  cp /usr/share/doc/mingw-w64-common/copyright "$dir/licenses/mingw-w64-copyright" 2>/dev/null || true

  rm -rf "$work"
  qt_key_text > "$dir/stamp"
  echo "windows-build: Qt for Windows ready in $dir/qt"
}

# The programs and the test programs, with the Windows Qt and the repository's toolchain
# file (which that Qt's own toolchain file chain-loads); the tests run under Wine.
build_programs() {
  local qt
  qt="$(qt_dir)/qt"
  # Paths inside the checkout count relative to it, so that another checkout (CI's fresh
  # clone) finds the objects this machine compiled before.
  export CCACHE_BASEDIR="$repo"
  cmake -G Ninja -S "$repo" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVARO_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$repo/tools/wine-run.sh;$(wine_prefix);$qt/bin" >/dev/null
  cmake --build "$build_dir" -j "$jobs"
  # The programs and tests run from the build folder under Wine find Qt's plug-ins, and
  # Qt's Chinese catalogues from this machine's Qt, as the package finds its own copies.
  local translations
  translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)
  printf '[Paths]\nPrefix = Z:%s\nTranslations = Z:%s\n' "$qt" "$translations" \
    > "$build_dir/bin/qt.conf"
}

wine_prefix() { echo "${VARO_WINE_PREFIX:-$(realpath -m "$build_dir")/wine}"; }

project_version() {
  sed -n 's/^project(varo-setting VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt"
}

# The folder a Windows user unpacks or installs: the programs, the Qt and MinGW DLLs they
# load, Qt's plug-ins for the platform and the style, Qt's Chinese catalogues found through
# qt.conf, the Kai stand-in font, and the licences.
make_folder() {
  local qt=$1 stage=$2
  local runtime_dir
  runtime_dir=$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")
  rm -rf "$stage"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/fonts" \
           "$stage/licenses"
  for program in varo-setting varo-cli; do
    "$triple-strip" -o "$stage/$program.exe" "$build_dir/bin/$program.exe"
  done
  for lib in Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6SerialPort; do
    cp "$qt/bin/$lib.dll" "$stage/"
  done
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  for dll in libgcc_s_seh-1.dll libstdc++-6.dll; do
    cp "$runtime_dir/$dll" "$stage/"
  done
  cp "/usr/$triple/lib/libwinpthread-1.dll" "$stage/"
  local translations
  translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)
  cp "$translations/qt_zh_TW.qm" "$translations/qtbase_zh_TW.qm" "$stage/translations/"
  printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$stage/qt.conf"
  cp /usr/share/fonts/truetype/arphic/ukai.ttc "$stage/fonts/"
  licences "$stage/licenses"
  cp "$repo/LICENSE" "$stage/LICENSE.txt"
  check_imports "$stage"
}

# Our licence, Qt's and where its source is, the libraries Qt carries inside its DLLs, the
# MinGW runtime's and the stand-in font's.
licences() {
  local to=$1 from
  from="$(qt_dir)/licenses"
  cp "$repo/LICENSE" "$to/varo-setting.txt"
  for f in "$from"/qtbase-LICENSES/LGPL-3.0-only.txt "$from"/qtbase-LICENSES/GPL-2.0-only.txt \
           "$from"/qtbase-LICENSES/GPL-3.0-only.txt; do
    if [ -f "$f" ]; then cp "$f" "$to/Qt-$(basename "$f")"; fi
  done
  cat > "$to/Qt-source.txt" <<TEXT
This package holds Qt $(host_qt_version) (Qt Core, Gui, Widgets, Network and Serial Port), built
unchanged from its source and linked dynamically, under the GNU Lesser General Public
License version 3 (Qt-LGPL-3.0-only.txt). You may replace the Qt DLLs with your own build.

Where to get the source:
- qtbase: Debian's source package qt6-base, version $(host_qt_version), with Debian's
  patches (apt-get source qt6-base=$(host_qt_version)).
- qtserialport: the Qt Serial Port module at Qt's tag v6.4.2, in varo-setting's own source
  as third_party/qtserialport-6.4.2.tar.xz (SHA-256 $(cut -d' ' -f1 "$repo/third_party/SHA256SUMS")).
How they were built: varo-setting's tools/windows-build.sh, with these options:
  ${qt_options[*]}
TEXT
  "$repo/tools/windows-attributions.py" "$from/attributions" > "$to/Qt-third-party.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$to/MinGW-gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$to/MinGW-w64-winpthreads.txt"
  cat /usr/share/doc/fonts-arphic-ukai/copyright > "$to/AR-PL-UKai-font.txt"
}

# Every DLL that a program or DLL of the folder imports is in the folder, or is one of
# Windows' own (MinGW has an import library for each of those).
check_imports() {
  local stage=$1 missing=0 file dll lower
  declare -A present=()
  while IFS= read -r -d '' file; do
    lower=$(basename "$file" | tr '[:upper:]' '[:lower:]')
    present[$lower]=1
  done < <(find "$stage" -iname '*.dll' -print0)
  while IFS= read -r -d '' file; do
    while read -r dll; do
      lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
      [ -n "${present[$lower]:-}" ] && continue
      [[ "$lower" == api-ms-win-* ]] && continue
      [ -f "/usr/$triple/lib/lib${lower%.dll}.a" ] && continue
      [ -f "/usr/$triple/lib/lib${lower%.drv}.a" ] && continue
      echo "windows-build: ${file#"$stage"/} imports $dll, which the folder lacks" >&2
      missing=1
    done < <("$triple-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done < <(find "$stage" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
  [ "$missing" -eq 0 ] || exit 1
  echo "windows-build: every DLL the programs import is in the folder or Windows' own"
}

# The NSIS include that lists every installed file, for the installer to put in place and
# the uninstaller to remove, and nothing else.
installed_files() {
  local stage=$1 dir file
  echo '!ifdef INSTALL_FILES'
  while IFS= read -r dir; do
    echo "  SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
    while IFS= read -r file; do
      echo "  File \"$stage/${dir:+$dir/}$file\""
    done < <(cd "$stage/$dir" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
  done < <(cd "$stage" && find . -type d -printf '%P\n' | sort)
  echo '  SetOutPath "$INSTDIR"'
  echo '!endif'
  echo '!ifdef UNINSTALL_FILES'
  while IFS= read -r file; do
    echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
  done < <(cd "$stage" && find . -type f -printf '%P\n' | sort)
  while IFS= read -r dir; do
    echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
  echo '!endif'
}

package() {
  local qt version name out stage
  qt="$(qt_dir)/qt"
  version=$(project_version)
  name="varo-setting-$version-windows-x64"
  out="$(realpath -m "$build_dir")/package"
  stage="$out/$name"
  mkdir -p "$out"
  make_folder "$qt" "$stage"
  rm -f "$out/$name.zip"
  (cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
  echo "windows-build: $out/$name.zip"

  installed_files "$stage" > "$out/installed-files.nsh"
  local numbers size_kb holder
  numbers=$(awk -F. '{printf "%d.%d.%d.%d", $1, $2, $3, $4}' <<<"$version")
  size_kb=$(du -sk "$stage" | cut -f1)
  holder=$(sed -n 's/^Copyright (c) [0-9]* //p' "$repo/LICENSE" | head -1)
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_NUMBERS="$numbers" \
    -DSIZE_KB="$size_kb" -DHOLDER="$holder" -DSTAGE="$stage" \
    -DOUTFILE="$out/varo-setting-$version-setup.exe" \
    -DICON="$(realpath -m "$build_dir")/packaging/windows/icon/varo-setting.ico" \
    -DFILES="$out/installed-files.nsh" -DLICENSE="$stage/LICENSE.txt" \
    "$repo/packaging/windows/installer.nsi"
  echo "windows-build: $out/varo-setting-$version-setup.exe"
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
  --qt-dir)
    qt_present || exit 1
    echo "$(qt_dir)/qt"
    exit 0
    ;;
  --qt)
    install_packages
    qt_present || build_qt
    echo "windows-build: Qt for Windows is present: $(qt_dir)/qt"
    exit 0
    ;;
  "") ;;
  *)
    echo "usage: tools/windows-build.sh [--status | --qt | --qt-dir]" >&2
    exit 2
    ;;
esac

install_packages
qt_present || build_qt
build_programs
package
