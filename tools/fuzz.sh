#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz (or VARO_FUZZ_BUILD_DIR), runs each over its
# seed corpus and then for SECONDS seconds (default 60) on new inputs, one after the other,
# and prints executions, coverage and findings per target. Inputs that reached new code are
# kept in build-fuzz/corpus/TARGET and read again by the next run; an input that crashed a
# target is left in build-fuzz/crashes/ and fails the run. With VARO_FUZZ_RUNS=N a target
# also stops once it has run N inputs, so that every target can be given the same count.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build_dir="${VARO_FUZZ_BUILD_DIR:-build-fuzz}"
mapfile -t targets < <(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')

bash tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARO_FUZZ=ON \
  >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"

# A smaller quarantine than the default 256 MB keeps freed memory warm, which about doubles
# the executions per second; it still holds far more than one input ever frees, so a use
# after free within an input is caught all the same.
export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The backup and table targets cost time by the lines of their input; a backup of every kind
# of line, or a table of 91 entries, needs no more than this, and longer inputs would only
# slow them down.
max_len() {
  case "$1" in
    fuzz_backup_file | fuzz_table_listing) echo 1200 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p "$build_dir/crashes"
rows=()
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$build_dir/corpus/$t"
  rm -f "$build_dir/crashes/$t-"*
  log="$build_dir/$t.log"
  echo "fuzzing $t for ${seconds} s" >&2
  status=0
  runs=()
  [ -n "${VARO_FUZZ_RUNS:-}" ] && runs=(-runs="$VARO_FUZZ_RUNS")
  "$build_dir/bin/$t" -max_total_time="$seconds" "${runs[@]}" -max_len="$(max_len "$t")" \
    -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$build_dir/crashes/$t-" "$build_dir/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  found=$(find "$build_dir/crashes" -name "$t-*" | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed+=("$t")
    grep -E 'check failed|ERROR: |SUMMARY: ' "$log" | head -5 >&2 || true
  fi
  rows+=("$(printf '%-22s %12s %8s %6s %6s %7s %9s' "$t" "${execs:-?}" "${rate:-?}" \
    "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$found")")
done

printf '%-22s %12s %8s %6s %6s %7s %9s\n' target executions exec/s cov ft corpus findings
printf '%s\n' "${rows[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s (inputs in %s/crashes, logs in %s)\n' "${failed[*]}" "$build_dir" \
    "$build_dir" >&2
  exit 1
fi
