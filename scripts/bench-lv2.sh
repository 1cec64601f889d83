#!/usr/bin/env bash
# VELM against Calf Exciter (Debian's calf-plugins) in the same LV2 host, lv2file, on the same
# stereo file: the CPU time of each (best of a few runs, user + system) and their ratio. The
# host's own work (reading and writing the files) is in both figures alike.
# usage: bench-lv2.sh BUILD
set -euo pipefail
build=${1:-build}
lv2dir="$(cd "$build" && pwd)/lv2"
wav="$build/bin/lv2_wav"
for program in lv2file "$wav"; do
  command -v "$program" >/dev/null || { echo "bench-lv2: $program missing: skipped"; exit 0; }
done
[ -d "$lv2dir/VELM.lv2" ] || { echo "bench-lv2: no LV2 bundle in $lv2dir: skipped"; exit 0; }
export LV2_PATH="$lv2dir:/usr/lib/lv2"
CALF=http://calf.sourceforge.net/plugins/Exciter
VELM=http://orvalen.example/plugins/velm#stereo
if ! lv2info "$CALF" >/dev/null 2>&1; then
  echo "bench-lv2: Calf Exciter not installed (calf-plugins): skipped"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velm-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
seconds=60
rate=48000
"$wav" make "$work/in.wav" 2 $((seconds * rate)) $rate
runs=3

# cpu_seconds URI ARGS...: the least user + system CPU time of lv2file over the runs.
cpu_seconds() {
  local uri=$1 best= t
  shift
  for _ in $(seq $runs); do
    t=$( { /usr/bin/env TIMEFORMAT='%U %S' bash -c 'time lv2file --ignore-clipping -b 512 "$@" >/dev/null 2>&1' _ \
      "$@" -i "$work/in.wav" -o "$work/out.wav" "$uri"; } 2>&1 | awk '{printf "%.3f", $1 + $2}')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

velm=$(cpu_seconds "$VELM" -p amount:5 -p area:50 -p mix:100)
calf=$(cpu_seconds "$CALF" -p amount:3 -p drive:8.5)
echo "== LV2 in lv2file: ${seconds} s of stereo at ${rate} Hz, 512-frame blocks, best of $runs"
printf '%-34s %8s s CPU (%.0fx real time)\n' "VELM Stereo" "$velm" "$(awk -v t="$velm" -v s=$seconds 'BEGIN { print s / t }')"
printf '%-34s %8s s CPU (%.0fx real time)\n' "Calf Exciter" "$calf" "$(awk -v t="$calf" -v s=$seconds 'BEGIN { print s / t }')"
awk -v v="$velm" -v c="$calf" 'BEGIN { printf "VELM / Calf Exciter CPU ratio: %.2f\n", v / c }'
