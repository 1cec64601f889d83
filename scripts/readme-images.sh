#!/usr/bin/env bash
# Draws the README's pictures with velm itself: the editor and the response family.
#   bash scripts/readme-images.sh [VELM_PROGRAM] [OUT_DIR]    (defaults: build/bin/velm, docs)
set -euo pipefail

velm=${1:-build/bin/velm}
out=${2:-docs}
[ -x "$velm" ] || { echo "readme-images: no host program at $velm (build first: make build)" >&2; exit 1; }
mkdir -p "$out"

# The editor at its original size, Amount dragged up to 6 (the value bubble shows it), Area 60 %.
"$velm" editor --snapshot "$out/editor.png" --scale 1 --amount 5.75 --area 60 --drag amount:6 \
  --advance-ms 150
"$velm" response --sweep amount=0,2.5,5,7.5,10 --plot "$out/response.png" --size 640x400 >/dev/null
echo "readme-images: drew $out/editor.png and $out/response.png"
