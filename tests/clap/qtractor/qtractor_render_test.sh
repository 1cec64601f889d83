#!/usr/bin/env bash
# VELM Stereo processing inside Qtractor equals velm render: with the plug-in on the Master bus at
# a restored non-default state, a JACK client of ours plays a known signal into Qtractor's Master
# inputs and records its Master outputs; aligned on JACK's frame clock, the recording equals
# velm render's output of the same signal at the same state, bit for bit. A run whose recording
# differs after the dummy server reported xruns (a busy machine: the graph may have skipped or
# repeated a period) is repeated with a fresh Qtractor.
# Exits 77 (skipped) when a host program is missing.
# usage: qtractor_render_test.sh CLAP_FILE STAND_IN_LIBRARY VELM JACK_LOOP
set -euo pipefail
clap=$1
standin=$2
velm=$3
jack_loop=$4
here=$(dirname "$0")
source "$here/qtractor_env.sh"

# Frames of silence before the signal in velm render's input: every smoother of the plug-in has
# long settled by then, as in Qtractor, which runs the plug-in on silence before the signal.
lead=96000
attempts=6
values=(7.5 25 75 -4.5 1)

# The signal: half a second of two tones and noise, different on each channel, as 16-bit WAV
# (what velm render reads) and as the same values in float32 (what jack_loop plays); and the
# state restored in both hosts as the 40 bytes of a saved state.
python3 - "$work" "$lead" "${values[@]}" <<'PY'
import math, random, struct, sys, wave
work, lead = sys.argv[1], int(sys.argv[2])
open(f"{work}/state.bin", "wb").write(struct.pack("<5d", *map(float, sys.argv[3:])))
rate, n = 48000, 24000
rng = random.Random(7)
frames = []
for i in range(n):
    t = i / rate
    left = 0.5 * math.cos(2 * math.pi * 440 * t) + 0.2 * math.sin(2 * math.pi * 5000 * t)
    right = 0.4 * math.cos(2 * math.pi * 1500 * t) + 0.3 * (rng.random() - 0.5)
    frames.append([max(-32768, min(32767, round(v * 32768))) for v in (left, right)])
open(f"{work}/signal.raw", "wb").write(
    b"".join(struct.pack("<2f", l / 32768, r / 32768) for l, r in frames))
for extra in (0, 1):  # one frame more of silence flips the plug-in's alternating offset
    with wave.open(f"{work}/in{extra}.wav", "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        silence = b"\0" * 4 * (lead + extra)
        w.writeframes(silence + b"".join(struct.pack("<2h", l, r) for l, r in frames) +
                      b"\0" * 4 * rate)
PY
# velm render's blocks (512 frames) are not Qtractor's (the server's 256-frame periods): the
# plug-in's output does not depend on how the host cuts the stream.
for extra in 0 1; do
  "$velm" render --quiet --bits 32f --state "$work/state.bin" \
    "$work/in$extra.wav" "$work/ref$extra.wav" || fail "velm render failed"
done

start_servers
write_session "${values[@]}"
for attempt in $(seq $attempts); do
  start_qtractor "qtractor$attempt.log"
  timeout 180 "$jack_loop" "$work/signal.raw" "$work/recording.bin" \
    Qtractor:Master/in_1 Qtractor:Master/in_2 Qtractor:Master/out_1 Qtractor:Master/out_2 \
    >"$work/loop$attempt.log" 2>&1 || fail "jack_loop failed"
  stop_qtractor
  status=0
  python3 "$here/compare_recording.py" "$work/recording.bin" \
    "$lead:$work/ref0.wav" "$((lead + 1)):$work/ref1.wav" >"$work/compare.txt" || status=$?
  cat "$work/compare.txt"
  case $status in
  0) exit 0 ;;
  3) continue ;; # the server had xruns: once more
  *) fail "$(cat "$work/compare.txt")" ;;
  esac
done
fail "the JACK server had xruns in each of $attempts runs; the last: $(cat "$work/compare.txt")"
