#!/usr/bin/env bash
# VELM against other makers' LV2 plug-ins in one host process (velm_lv2_bench, on lilv): the time
# of run() per stereo frame on pink noise at 48 kHz, in 64- and 1024-frame blocks (median of the
# repetitions), each peer's ratio to VELM, and VELM's LV2 path against its bare block processing.
# The cases run interleaved in random order, so a busy machine weighs on all alike. A peer that
# is not installed is left out with a message.
#   VELM Stereo             Amount 5, Area 50 %, Mix 100 %
#   Calf Exciter            amount 3, drive 8.5
#   x42 fil4 (stereo)       sections 1-4 at +6, -4, +3, -3 dB (shelves flat, high/low-pass off)
#   LSP Para EQ x16 stereo  IIR, bands 0-3 Bell at 160, 400, 1250, 2500 Hz, +6, -4, +3, -3 dB
#   ZamEQ2 (mono, 2 inst.)  boost1 +6, boost2 -4, low shelf +3, high shelf -3 dB
# usage: bench-lv2.sh BUILD
set -euo pipefail
build=${1:-build}
bench="$build/bin/velm_lv2_bench"
[ -x "$bench" ] || { echo "bench-lv2: no $bench (needs liblilv-dev): skipped"; exit 0; }
[ -d "$build/lv2/VELM.lv2" ] || { echo "bench-lv2: no LV2 bundle in $build/lv2: skipped"; exit 0; }
export LV2_PATH="$(cd "$build" && pwd)/lv2:/usr/lib/lv2:/usr/local/lib/lv2"
json=$(mktemp "${TMPDIR:-/tmp}/velm-lv2-bench.XXXXXX")
trap 'rm -f "$json"' EXIT
repetitions=${VELM_BENCH_REPETITIONS:-5}
"$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true --benchmark_format=json >"$json"
python3 - "$json" "$repetitions" <<'PY'
import json, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
        runs[b["run_name"]] = b
blocks = (64, 1024)

def ns(kind, key, block):
    b = runs.get(f"{kind}/{key}/{block}")
    return b["per_stereo_frame"] * 1e9 if b else None

# The program's order (the runs come interleaved): VELM first, then the peers.
order = ["velm", "calf_exciter", "x42_fil4", "lsp_para_eq", "zam_eq2"]
keys, labels = [], {}
for name, b in runs.items():
    kind, key, _ = name.split("/")
    if kind == "LV2" and key not in keys:
        keys.append(key)
        labels[key] = b.get("label", key)
keys.sort(key=lambda k: order.index(k) if k in order else len(order))

def cell(v, fmt):
    return format(v, fmt) if v is not None else "-"

print(f"== LV2 plug-ins in one host process: run() on stereo pink noise at 48 kHz, "
      f"ns per stereo frame, median of {sys.argv[2]}")
print(f"{'plug-in':30s} {'64 fr':>8s} {'1024 fr':>8s} {'x VELM 64':>10s} {'x VELM 1024':>12s}")
velm = {block: ns("LV2", "velm", block) for block in blocks}
for key in keys:
    v = [ns("LV2", key, block) for block in blocks]
    r = [x / velm[block] if x is not None and velm[block] else None for x, block in zip(v, blocks)]
    print(f"{labels[key]:30s} {cell(v[0], '8.2f')} {cell(v[1], '8.2f')} "
          f"{cell(r[0], '10.2f')} {cell(r[1], '12.2f')}")
for block in blocks:
    bare, lv2 = ns("Bare", "velm", block), velm[block]
    if bare and lv2:
        print(f"VELM at {block:4d} frames: LV2 run() {lv2:.2f} ns, bare ProcessBlock {bare:.2f} ns "
              f"per stereo frame: the LV2 path {100 * (lv2 / bare - 1):+.1f} %")
PY
