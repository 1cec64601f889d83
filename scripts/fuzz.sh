#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time from the repository's seeds, under AddressSanitizer
# and UndefinedBehaviorSanitizer. New inputs stay in the build folder; a finding (crash, leak,
# sanitizer report) is written there too and makes the script fail.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(state_chunk_fuzz audio_file_fuzz command_line_fuzz image_file_fuzz dsp_fuzz
  output_plan_fuzz response_plot_fuzz lv2_binding_fuzz)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Fontconfig's process-lifetime caches (reached through Cairo's text) are not leaks.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
status=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/bin/$t" ]; then
    echo "fuzz: $t was not built"
    status=1
    continue
  fi
  corpus="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== fuzz $t for ${seconds}s"
  if ! "$build/bin/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" "$corpus" "$root/tests/fuzz/corpus/$t" \
      2>"$build/fuzz-$t.log"; then
    tail -n 40 "$build/fuzz-$t.log"
    echo "fuzz: $t found a fault; the input is in $findings"
    status=1
    continue
  fi
  # The final figures: runs, executions per second, coverage.
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
    "$build/fuzz-$t.log" || true
  grep -E '^#[0-9]+.*(DONE|pulse)' "$build/fuzz-$t.log" | tail -n 1 || true
done
exit $status
