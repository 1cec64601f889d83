#!/usr/bin/env bash
# Runs the benchmarks and prints one summary table: the audio path per stereo frame (settled,
# gliding, each worst case, each instruction-set variant), the host boundary's overhead,
# `velm render` against a straightforward file-to-file implementation and file I/O alone, the
# editor's opening and redraw times, and the editor in a real window (first paint, idle CPU).
# Medians of repeated runs. Then VELM against peers in LV2, VST3 and CLAP hosts, and velm's
# start-up costs (bench-startup.sh).
#   bash scripts/bench.sh BUILD_DIR [BEFORE_BUILD_DIR]
# With a second build directory (the same benchmarks built from other sources) both are measured
# side by side, run by run, and printed as before / after columns.
set -euo pipefail
build=${1:-build}
before=${2:-}
repetitions=${VELM_BENCH_REPETITIONS:-5}
for dir in "$build" $before; do
  [ -x "$dir/bin/velm_core_bench" ] || { echo "bench: no benchmark programs in $dir/bin" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/bench_summary.py" "$work" "$repetitions" "$build" $before
# The editor in a real X11 window: first paint and idle CPU at screen scales 1, 2 and 3.
"$build/bin/velm_editor_window_bench" "$build/bin/velm" 5
# VELM against another enhancer in the same LV2 host.
bash "$(dirname "$0")/bench-lv2.sh" "$build"
# VELM against another maker's distortion in the same VST3 host.
bash "$(dirname "$0")/bench-vst3.sh" "$build"
# VELM against a peer in the same CLAP host.
bash "$(dirname "$0")/bench-clap.sh" "$build"
# velm's start and its small jobs: libraries mapped, CPU time against minimal programs.
bash "$(dirname "$0")/bench-startup.sh" "$build"
