#!/usr/bin/env bash
# VELM's CLAP against zam-plugins' ZamTube CLAP in the project's own CLAP host, in one run of
# velm_clap_bench: the time per stereo frame of each (median of the repetitions) and their ratio.
# usage: bench-clap.sh BUILD
set -euo pipefail
build=${1:-build}
bench="$build/bin/velm_clap_bench"
[ -x "$bench" ] || { echo "bench-clap: no $bench: skipped"; exit 0; }
[ -f /usr/lib/clap/ZamTube.clap ] || { echo "bench-clap: ZamTube.clap missing (zam-plugins): skipped"; exit 0; }
json=$(mktemp "${TMPDIR:-/tmp}/velm-clap-bench.XXXXXX")
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_repetitions="${VELM_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
velm, peer = runs["BM_ClapVelmStereo/real_time"], runs["BM_ClapPeer/real_time"]
ns = lambda b: 1e9 / b["items_per_second"]
print("== CLAP in the project's host: 512-frame blocks at 48 kHz, an automation event every 16 blocks")
for name, b in (("VELM Stereo", velm), (peer.get("label", "peer"), peer)):
    print(f"{name:34s} {ns(b):7.2f} ns per frame ({b['items_per_second'] / 48000:.0f}x real time)")
print(f"VELM / ZamTube time ratio: {ns(velm) / ns(peer):.2f}")
PY
