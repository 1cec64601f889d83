#!/usr/bin/env bash
# Offline rendering in real LV2 hosts, compared bit for bit with `velm render`:
# lv2file (mono and stereo, a short and a sliced long block) and lv2apply (one frame per run,
# no features at all); Bypass 0 gives the input back unchanged.
# usage: lv2_offline_test.sh LV2_BUILD_DIR VELM LV2_WAV
LV2_BUILD_DIR=$1 VELM=$2 LV2_WAV=$3
. "$(dirname "$0")/lv2_common.sh"
need lv2file lv2apply

# Values a 32-bit float holds exactly, so the ports carry the very doubles velm sets.
PARAMS=(amount 5.25 area 37.5 mix 62.5 volume -3.5)
FRAMES=30000

lv2file_args() {
  local i
  for ((i = 0; i < ${#PARAMS[@]}; i += 2)); do printf -- '-p\n%s:%s\n' "${PARAMS[i]}" "${PARAMS[i + 1]}"; done
}
lv2apply_args() {
  local i
  for ((i = 0; i < ${#PARAMS[@]}; i += 2)); do printf -- '-c\n%s\n%s\n' "${PARAMS[i]}" "${PARAMS[i + 1]}"; done
}
velm_args() {
  local i
  for ((i = 0; i < ${#PARAMS[@]}; i += 2)); do printf -- '--%s\n%s\n' "${PARAMS[i]}" "${PARAMS[i + 1]}"; done
}
mapfile -t LV2FILE_P < <(lv2file_args)
mapfile -t LV2APPLY_C < <(lv2apply_args)
mapfile -t VELM_P < <(velm_args)

"$LV2_WAV" make "$WORK/mono.wav" 1 $FRAMES 48000 || exit 1
"$LV2_WAV" make "$WORK/stereo.wav" 2 $FRAMES 44100 || exit 1

for layout in mono stereo; do
  uri=$MONO_URI
  [ $layout = stereo ] && uri=$STEREO_URI
  in="$WORK/$layout.wav"
  ref="$WORK/$layout-ref.wav"
  "$VELM" render "$in" "$ref" "${VELM_P[@]}" >/dev/null || { fail "velm render $layout"; continue; }

  # 256: shorter than the processor's first block size; 20000: longer than its buffers (sliced),
  # and longer than any block before, which must not reset the stream.
  for block in 256 20000; do
    out="$WORK/$layout-lv2file-$block.wav"
    if lv2file --ignore-clipping -b $block "${LV2FILE_P[@]}" -i "$in" -o "$out" "$uri" >"$out.log" 2>&1; then
      check "lv2file $layout block $block equals velm render" "$LV2_WAV" compare "$ref" "$out"
    else
      fail "lv2file $layout block $block"
      sed 's/^/    /' "$out.log"
    fi
  done

  out="$WORK/$layout-lv2apply.wav"
  if lv2apply -i "$in" -o "$out" "${LV2APPLY_C[@]}" "$uri" >"$out.log" 2>&1; then
    check "lv2apply $layout equals velm render" "$LV2_WAV" compare "$ref" "$out"
  else
    fail "lv2apply $layout"
    sed 's/^/    /' "$out.log"
  fi

  out="$WORK/$layout-bypass.wav"
  if lv2file --ignore-clipping -p bypass:0 "${LV2FILE_P[@]}" -i "$in" -o "$out" "$uri" >"$out.log" 2>&1; then
    check "lv2file $layout with Bypass 0 equals the input" "$LV2_WAV" compare "$in" "$out"
  else
    fail "lv2file $layout bypass 0"
    sed 's/^/    /' "$out.log"
  fi
done
finish
