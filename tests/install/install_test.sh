#!/usr/bin/env bash
# Usage: install_test.sh BUILD_DIR VERSION
# Installs BUILD_DIR into a temporary DESTDIR under /usr, then runs the installed
# programs and checks the menu entry, the AppStream data, the manual pages and the
# completion as a desktop, `man` and bash would take them.
set -uo pipefail
build=$1
version=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$dest/install.log" 2>&1; then
  cat "$dest/install.log"
  fail "cmake --install"
  exit 1
fi
root=$dest/usr

for program in varo-setting varo-cli varo-sim; do
  [ -x "$root/bin/$program" ] || fail "$program is not installed in bin/"
  got=$("$root/bin/$program" --version 2>&1)
  [ "$got" = "$program $version" ] || fail "$program --version printed '$got', not '$program $version'"
done
help=$("$root/bin/varo-cli" --help) || fail "varo-cli --help exited $?"
[[ "$help" == "Usage: varo-cli "* ]] || fail "varo-cli --help does not begin with its usage"

desktop=$root/share/applications/varo-setting.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Exec=varo-setting' "$desktop" || fail "the menu entry does not start varo-setting"
grep -qx 'Icon=varo-setting' "$desktop" || fail "the menu entry names no icon"
[ -s "$root/share/icons/hicolor/scalable/apps/varo-setting.svg" ] || fail "no scalable icon"

# The component's ID is the desktop file's name: the project has no domain of its own to
# write it in reverse, which is all this one warning asks.
metainfo=$root/share/metainfo/varo-setting.metainfo.xml
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" ||
  fail "appstreamcli validate $metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"

for program in varo-setting varo-cli varo-sim; do
  page=$root/share/man/man1/$program.1.gz
  if [ ! -s "$page" ]; then
    fail "no manual page for $program"
    continue
  fi
  text=$(MANWIDTH=80 man -l "$page" 2>"$dest/man.err") || fail "man -l $page exited $?"
  [ -s "$dest/man.err" ] && { cat "$dest/man.err"; fail "man -l $page warned"; }
  grep -q "^NAME" <<<"$text" || fail "the page of $program has no NAME section"
  grep -q "$program $version" <<<"$text" || fail "the page of $program does not give version $version"
done
for program in varo-setting varo-cli; do
  MANWIDTH=80 man -l "$root/share/man/man1/$program.1.gz" 2>/dev/null | grep -q "dialout" ||
    fail "the page of $program does not say that serial ports need the dialout group"
done

completion=$root/share/bash-completion/completions/varo-cli
if [ -s "$completion" ]; then
  complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _varo_cli
             printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
  }
  [ "$(complete_words varo-cli --port /dev/null ta)" = table ] ||
    fail "completion of a command after --port"
  [ "$(complete_words varo-cli table '')" = "$(printf 'read\nwrite\nclear\nreload\ngenerate')" ] ||
    fail "completion of table's subcommands"
  [ "$(complete_words varo-cli restore saved.txt --st)" = --store ] ||
    fail "completion of restore's --store"
else
  fail "no bash completion for varo-cli"
fi

for doc in copyright changelog.gz; do
  [ -s "$root/share/doc/varo-setting/$doc" ] || fail "no $doc in share/doc/varo-setting"
done

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
