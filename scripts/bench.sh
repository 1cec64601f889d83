#!/usr/bin/env bash
# Runs every benchmark program the build made.
set -euo pipefail
build=${1:-build}
found=0
for b in "$build"/bin/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
[ "$found" = 1 ] || { echo "no benchmark programs in $build/bin" >&2; exit 1; }
# VELM against another enhancer in the same LV2 host.
bash "$(dirname "$0")/bench-lv2.sh" "$build"
