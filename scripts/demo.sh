#!/usr/bin/env bash
# The demo: makes a few bars of music-like material, renders it at three Amount/Area settings
# prints the frequency response of each setting, and draws the response family.
#   bash scripts/demo.sh VELM_PROGRAM OUT_DIR
set -euo pipefail

velm=${1:-build/bin/velm}
out=${2:-out}
[ -x "$velm" ] || { echo "demo: no host program at $velm (build first: make build)" >&2; exit 1; }
mkdir -p "$out"

"$velm" demo-signal "$out/demo-dry.wav"
echo "demo: wrote $out/demo-dry.wav (the unprocessed material)"

# Amount (0..10) and Area (%) per setting.
for setting in "3 30" "6 60" "10 100"; do
  read -r amount area <<<"$setting"
  file="$out/demo-amount$amount-area$area.wav"
  "$velm" render "$out/demo-dry.wav" "$file" --amount "$amount" --area "$area"
  echo
  echo "demo: wrote $file"
  "$velm" response --amount "$amount" --area "$area"
done

echo
"$velm" response --sweep amount=0,2.5,5,7.5,10 --plot "$out/response.png"
echo "demo: drew the frequency response at five Amount settings into $out/response.png"
