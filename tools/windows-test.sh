#!/usr/bin/env bash
# Tests the Windows build (tools/windows-build.sh) under Wine, in an offline Wine prefix:
#  1. the test programs, through ctest and the build's CMAKE_CROSSCOMPILING_EMULATOR; each
#     program's QTest totals are compared with tools/windows-test-totals.txt, and a failed
#     case, a program that did not report, or more skipped cases than recorded fail the run;
#  2. varo-cli.exe through COM ports that Wine maps to varo-sim pseudo-terminals, against
#     the Linux build's varo-cli on the same simulators: standard output, files and exit
#     codes must be equal byte for byte once port names are mapped;
#  3. varo-setting.exe on a virtual display, connected to a mapped port by a mouse click;
#  4. the installer, installed and uninstalled silently.
#
# What does not run under Wine, and why:
# - tst_cli_e2e, tst_production_e2e, tst_diagnostics_cli, tst_backup_e2e: they run varo-cli
#   on varo-sim pseudo-terminals (and into FIFOs, device nodes and terminals); part 2 runs
#   varo-cli.exe on such simulators through mapped COM ports instead;
# - tst_sim_paced and the benchmarks: varo-sim's own timing on a pseudo-terminal;
# - tst_install: the Linux installation;
# - cases skipped by name: those that run varo-cli from a test (cli, cliOnTheBus,
#   cliIdentify, cliSinglePosition, backupAndRestore) and the POSIX-only ones (a file-size
#   limit, a FIFO, a device node).
# Usage: tools/windows-test.sh [--keep-totals]   (--keep-totals records the totals of this run)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build_dir=$(realpath -m "${VARO_WINDOWS_BUILD_DIR:-build-windows}")
linux_build=$(realpath -m "${VARO_BUILD_DIR:-build}")
totals_file="$repo/tools/windows-test-totals.txt"
keep_totals=0
[ "${1:-}" = "--keep-totals" ] && keep_totals=1

for p in wine xvfb xauth xdotool; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq wine wine64 xvfb xauth xdotool
    break
  fi
done
qt=$(bash tools/windows-build.sh --qt-dir) || {
  echo "windows-test: Qt for Windows is not built; run tools/windows-build.sh first" >&2
  exit 1
}
[ -x "$linux_build/bin/varo-sim" ] && [ -x "$linux_build/bin/varo-cli" ] || bash tools/build.sh
version=$(sed -n 's/^project(varo-setting VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

export WINEPREFIX="${VARO_WINE_PREFIX:-$build_dir/wine}"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_run=("$repo/tools/wine-run.sh" "$WINEPREFIX" "$qt/bin")
work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Every Wine program of the run has a virtual display: Wine's desktop process starts with the
# first program and serves the later ones, the window's test among them; without a display
# it fails, and programs were seen to hang at their exit.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows-test: making the Wine prefix $WINEPREFIX"
  wineboot --init >/dev/null 2>&1
fi
# One Wine server for the whole run, instead of one per program (it exits 2 when a server
# for the prefix still runs, as after wineboot, which is as good). A pseudo-terminal it
# holds becomes its terminal, whose hang-up makes it list its objects: not in the output.
wineserver -p 2>/dev/null || true
# Wine's services and its desktop start with the first program of a server and inherit that
# program's standard streams: started here on /dev/null, so that none holds a test's or a
# comparison's pipe open after its program has ended.
wine wineboot < /dev/null > /dev/null 2>&1
failed=0
fail() {
  echo "windows-test: FAILED: $*" >&2
  failed=1
}

# --- 1. The test programs --------------------------------------------------------------
echo "windows-test: the test programs under Wine"
(cd "$build_dir" && VARO_WINE_CAPTURE=1 ctest -j2 --timeout 300 --output-junit "$work/junit.xml" \
   --test-output-size-passed 1000000 --test-output-size-failed 1000000 \
   > "$work/ctest.log" 2>&1) || true
tail -n 3 "$work/ctest.log"
python3 - "$work/junit.xml" "$totals_file" "$keep_totals" <<'PY' || failed=1
import re, sys, xml.etree.ElementTree as ET
junit, totals_path, keep = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
found = {}
for case in ET.parse(junit).getroot().iter("testcase"):
    out = "".join(e.text or "" for e in case.iter("system-out"))
    match = re.search(r"Totals: (\d+) passed, (\d+) failed, (\d+) skipped", out)
    ok = case.get("status") == "run" and not list(case.iter("failure"))
    found[case.get("name")] = (tuple(int(n) for n in match.groups()) if match else None, ok, out)
recorded = {}
try:
    for line in open(totals_path, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            name, passed, failed_, skipped = line.split()[:4]
            recorded[name] = (int(passed), int(failed_), int(skipped))
except FileNotFoundError:
    pass
bad = False
print(f"{'program':28} {'passed':>7} {'failed':>7} {'skipped':>8}  recorded skips")
for name in sorted(set(found) | set(recorded)):
    totals, ok, out = found.get(name, (None, False, ""))
    before = recorded.get(name)
    if totals is None:
        print(f"{name:28} {'no totals':>24}")
        if not keep:
            bad = True
            print(out[-3000:])
        continue
    passed, failed_, skipped = totals
    print(f"{name:28} {passed:7} {failed_:7} {skipped:8}  {before[2] if before else '-'}")
    if failed_ or not ok:
        bad = True
        print(out[-6000:])
    if not keep and (before is None or skipped > before[2]):
        print(f"  {name}: more skipped cases than recorded ({skipped})")
        bad = True
if keep:
    with open(totals_path, "w", encoding="utf-8") as f:
        f.write("# QTest totals of the Windows test programs under Wine (tools/windows-test.sh\n"
                "# --keep-totals): program, passed, failed, skipped. More skips fail the run.\n")
        for name in sorted(found):
            if found[name][0]:
                f.write(f"{name} {' '.join(str(n) for n in found[name][0])}\n")
sys.exit(1 if bad else 0)
PY

# --- 2. varo-cli.exe against the Linux build on the same simulators ---------------------
echo "windows-test: varo-cli.exe through mapped COM ports, compared with the Linux build"
# A fresh simulator for each build and scenario, on a pseudo-terminal that Wine reaches as
# COMn (its dosdevices link) and the Linux build by a link of the same name.
start_sim() { # NAME LINK ARGS...
  local name=$1 link=$2
  shift 2
  "$linux_build/bin/varo-sim" --link "$link" --transcript "$work/$name.transcript" "$@" \
    < /dev/null > "$work/$name.path" 2>&1 &
  sims+=($!)
  for _ in $(seq 100); do [ -s "$work/$name.path" ] && [ -L "$link" ] && return 0; sleep 0.05; done
  echo "windows-test: varo-sim did not start" >&2
  return 1
}
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
  sims=()
}
positions=$'100\n250\n-75\n4000'
# A run that hangs ends the stage with its code 124, not the whole CI run; the slowest
# command of the scenario (a backup) takes about 10 s under Wine.
run_limit=120
cli_scenario() { # SIDE PORT_PREFIX RUN... : the scenario, with RUN as the varo-cli command
  local side=$1 at=$2
  shift 2
  local dir="$work/cli-$side" n=0
  mkdir -p "$dir/batch"
  printf '%s\n' "$positions" > "$dir/positions.txt"
  run() {
    n=$((n + 1))
    local code=0
    (cd "$dir" && timeout -k 5 "$run_limit" "$@" > "out-$n.txt" 2> "err-$n.txt") || code=$?
    [ "$code" -eq 124 ] && echo "windows-test: $side run $n did not end within $run_limit s: $*"
    echo "$code" > "$dir/code-$n.txt"
  }
  run "$@" --port "${at}COM5" identify
  run "$@" --port "${at}COM5" get ifp
  run "$@" --port "${at}COM5" set ifp 1234
  run "$@" --port "${at}COM5" get ifp
  run "$@" --port "${at}COM5" table write 1 positions.txt
  run "$@" --port "${at}COM5" table read 1
  run "$@" --port "${at}COM5" backup backup.txt
  run "$@" --port "${at}COM5" set ifp 77
  run "$@" --port "${at}COM5" restore backup.txt --store
  run "$@" --port "${at}COM5" verify backup.txt
  run "$@" --report report.csv --port "${at}COM5" --port "${at}COM6" identify
  batch_outputs=("$dir/out-$n.txt")
  run "$@" --port "${at}COM5" --port "${at}COM6" backup batch
  batch_outputs+=("$dir/out-$n.txt")
  run "$@" --port "${at}com5" --port "${at}COM5" identify
  # The units of a batch are printed as each finishes, each whole with its port in front:
  # in port order they compare.
  for out in "${batch_outputs[@]}"; do
    sort -s -t: -k1,1 "$out" > "$out.sorted" && mv "$out.sorted" "$out"
  done
  # The report's first column is the time of the run.
  if [ -f "$dir/report.csv" ]; then sed -i 's/^[^,]*,/TIME,/' "$dir/report.csv"; fi
}
mkdir -p "$work/ports"
for side in linux windows; do
  if [ "$side" = windows ]; then
    links="$WINEPREFIX/dosdevices"
  else
    # The Linux build reaches the same kind of simulators through links named as Windows
    # names the ports; the folder in front is the mapping of the names.
    links="$work/ports"
  fi
  start_sim "$side-a" "$links/com5" --speed 2
  start_sim "$side-b" "$links/com6" --ident "VARO_M410_V20 0 2 5"
  if [ "$side" = windows ]; then
    cli_scenario windows "" "${wine_run[@]}" "$build_dir/bin/varo-cli.exe"
  else
    ln -sfn com5 "$links/COM5"
    ln -sfn com6 "$links/COM6"
    cli_scenario linux "$links/" "$linux_build/bin/varo-cli"
    grep -rlF "$links/" "$work/cli-linux" | xargs -r sed -i "s#$links/##g"
  fi
  stop_sims
done
if diff -r "$work/cli-linux" "$work/cli-windows" --exclude='err-*' > "$work/cli.diff"; then
  echo "windows-test: varo-cli.exe: standard output, files and exit codes equal the Linux build's"
else
  cat "$work/cli.diff"
  fail "varo-cli.exe differs from the Linux build"
fi
for err in "$work"/cli-linux/err-*; do
  diff "$err" "$work/cli-windows/$(basename "$err")" || true
done > "$work/cli-err.diff"
if [ -s "$work/cli-err.diff" ]; then
  echo "windows-test: standard error differs (shown, not failed):"
  cat "$work/cli-err.diff"
fi

# --- 2b. varo-cli.exe on a serial device server (ser2net on this machine) --------------
echo "windows-test: varo-cli.exe through ser2net (RFC 2217 and raw TCP), compared with the Linux build"
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
listening() { # PORT: whether something listens on it, from the kernel's table (a connection
  # would make ser2net open its device)
  python3 - "$1" <<'PY'
import sys
local = "0100007F:%04X" % int(sys.argv[1])
with open("/proc/net/tcp") as table:
    sys.exit(0 if any(f[1] == local and f[3] == "0A" for f in (l.split() for l in table) if len(f) > 3) else 1)
PY
}
start_sim net-r "$work/ports/net-r" --speed 2
start_sim net-t "$work/ports/net-t"
rfc_port=$(free_port)
tcp_port=$(free_port)
cat > "$work/ser2net.yaml" <<YAML
%YAML 1.1
---
connection: &rfc
  accepter: telnet(rfc2217),tcp(nodelay),127.0.0.1,$rfc_port
  connector: serialdev,$(readlink "$work/ports/net-r"),9600o81,local
connection: &raw
  accepter: tcp(nodelay),127.0.0.1,$tcp_port
  connector: serialdev,$(readlink "$work/ports/net-t"),9600o81,local
YAML
ser2net -n -u -c "$work/ser2net.yaml" -P "$work/ser2net.pid" > "$work/ser2net.out" 2>&1 &
sims+=($!)
for _ in $(seq 100); do listening "$rfc_port" && listening "$tcp_port" && break; sleep 0.05; done
if listening "$rfc_port" && listening "$tcp_port"; then
  net_scenario() { # SIDE RUN...
    local side=$1
    local dir="$work/net-$side" n=0
    shift
    mkdir -p "$dir"
    for args in "rfc2217://127.0.0.1:$rfc_port identify" "rfc2217://127.0.0.1:$rfc_port get ifp" \
      "tcp://127.0.0.1:$tcp_port identify" "tcp://127.0.0.1:$tcp_port get ifp"; do
      n=$((n + 1))
      local code=0
      # shellcheck disable=SC2086 # the words of ARGS are the run's arguments
      (cd "$dir" && timeout -k 5 "$run_limit" "$@" --port $args > "out-$n.txt" 2> "err-$n.txt") || code=$?
      echo "$code" > "$dir/code-$n.txt"
    done
  }
  net_scenario linux "$linux_build/bin/varo-cli"
  net_scenario windows "${wine_run[@]}" "$build_dir/bin/varo-cli.exe"
  if diff -r "$work/net-linux" "$work/net-windows" > "$work/net.diff" &&
    [ "$(cat "$work"/net-linux/code-*.txt | sort -u)" = 0 ]; then
    echo "windows-test: varo-cli.exe through ser2net: answers and exit codes equal the Linux build's ($(head -n 1 "$work/net-windows/out-1.txt"))"
  else
    cat "$work/net.diff" "$work"/net-linux/err-* "$work"/net-windows/err-* || true
    fail "varo-cli.exe through ser2net differs from the Linux build or failed"
  fi
else
  cat "$work/ser2net.out"
  fail "ser2net did not listen"
fi
stop_sims

# A reader that closes the pipe early ends the run as on Linux (141); Windows has no
# SIGPIPE, the write fails and the program says so by its exit code.
set +o pipefail
timeout -k 5 "$run_limit" "${wine_run[@]}" "$build_dir/bin/varo-cli.exe" table generate 0 1 100000 \
  2>/dev/null | head -n 1 >/dev/null
code=${PIPESTATUS[0]}
set -o pipefail
if [ "$code" -eq 141 ]; then
  echo "windows-test: a closed pipe ends varo-cli.exe with 141"
else
  fail "a closed pipe ended varo-cli.exe with $code, not 141"
fi
# Ctrl+C: Wine turns an INT sent to a program that has a console into the console's Ctrl+C
# event; a program run from a pipe has none, so this shows what Wine lets through.
start_sim stop "$WINEPREFIX/dosdevices/com5" --cable
timeout -k 5 "$run_limit" "${wine_run[@]}" "$build_dir/bin/varo-cli.exe" --port COM5 \
  selftest output1 --seconds 30 > "$work/stop.out" 2> "$work/stop.err" < /dev/null &
stop_pid=$!
sleep 5
kill -INT "$stop_pid" 2>/dev/null || true
code=0
wait "$stop_pid" || code=$?
echo "windows-test: INT to varo-cli.exe under Wine: exit $code; last commands: $(grep '^> ' "$work/stop.transcript" | tail -n 2 | tr '\n' ' ')"
stop_sims

# --- 3. The window on a virtual display, connected by a mouse click ---------------------
echo "windows-test: varo-setting.exe on the virtual display"
start_sim window "$WINEPREFIX/dosdevices/com5"
VARO_REPORT_MAPPED=1 VARO_REPORT_CONTROLS=btnComport \
  "${wine_run[@]}" "$build_dir/bin/varo-setting.exe" --port COM5 > "$work/window.out" 2>&1 &
window_pid=$!
for _ in $(seq 300); do grep -q '^control btnComport' "$work/window.out" && break; sleep 0.1; done
if read -r _ _ x y < <(grep '^control btnComport' "$work/window.out"); then
  sleep 1
  xdotool mousemove "$x" "$y" click 1
  for _ in $(seq 100); do grep -q '^> ' "$work/window.transcript" && break; sleep 0.1; done
  sleep 2
  if grep -q '^> idn' "$work/window.transcript"; then
    echo "windows-test: the window connected: $(grep -c '^> ' "$work/window.transcript") commands"
  else
    cat "$work/window.transcript"
    fail "the window did not connect after the click"
  fi
else
  cat "$work/window.out"
  fail "the window did not show its connect button"
fi
kill "$window_pid" 2>/dev/null || true
stop_sims

# --- 4. The installer, silently --------------------------------------------------------
echo "windows-test: the installer, silent install and uninstall"
setup="$build_dir/package/varo-setting-$version-setup.exe"
installed="$WINEPREFIX/drive_c/Program Files/varo-setting"
timeout -k 5 "$run_limit" "${wine_run[@]}" "$setup" /S
if [ -f "$installed/varo-cli.exe" ]; then
  printed=$(timeout -k 5 "$run_limit" "${wine_run[@]}" "C:\\Program Files\\varo-setting\\varo-cli.exe" --version)
  [ "$printed" = "varo-cli $version" ] || fail "the installed varo-cli.exe printed '$printed'"
  [ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/varo-setting.lnk" ] ||
    fail "no Start-menu entry"
  timeout -k 5 "$run_limit" "${wine_run[@]}" "C:\\Program Files\\varo-setting\\uninstall.exe" /S
  # The uninstaller copies itself away and runs from there: wait for it to finish.
  for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.1; done
  if [ -e "$installed" ]; then
    find "$installed"
    fail "the uninstaller left files behind"
  else
    echo "windows-test: installed ($printed) and uninstalled without a file left"
  fi
else
  fail "the installer installed nothing"
fi

if [ "$failed" -ne 0 ]; then
  echo "windows-test: some Windows tests failed" >&2
  exit 1
fi
echo "windows-test: every Windows test passed"
