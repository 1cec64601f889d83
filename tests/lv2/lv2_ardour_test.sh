#!/usr/bin/env bash
# A session in Ardour 7 without a screen (ardour7-lua, dummy backend): VELM on a stereo track
# after a test-signal script, its values set, the session saved; then reloaded in a new
# process, where the plug-in's state chunk must be byte-identical and an export must equal
# `velm render` of the same signal after a silent lead-in (Ardour runs the plug-in on silence
# before it exports, without resetting it). Ardour itself crashes now and then around exports
# and at exit: one export per process, each step judged by its own output, retried once.
# usage: lv2_ardour_test.sh LV2_BUILD_DIR VELM LV2_WAV
LV2_BUILD_DIR=$1 VELM=$2 LV2_WAV=$3
. "$(dirname "$0")/lv2_common.sh"
need ardour7-lua base64 od
HERE=$(cd "$(dirname "$0")" && pwd)

EXPORT_FRAMES=96000 # two seconds at the session's 48 kHz
LEAD_FRAMES=48000   # silence before the reference's signal
PRESET_ID=3c9e4a7b-0d52-4f18-8e6a-51b7c2d9f004
# Port index and value; values a float holds exactly. Bypass stays 1.
VALUES="[0] = 5.25, [1] = 37.5, [2] = 62.5, [3] = -3.5"
EXPECTED_DOUBLES="5.25 37.5 62.5 -3.5 1"

export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CONFIG_HOME/ardour7/export" "$WORK/export"
cp "$HERE/ardour/velm_test_signal.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
cp "$HERE/ardour/velm_test_float.format" "$HERE/ardour/velm_test_float.preset" \
  "$XDG_CONFIG_HOME/ardour7/export/"
SESSION_DIR="$WORK/session"

# run_lua NAME SCRIPT PRELUDE: runs one ardour7-lua process (at most 60 s); 0 when the script
# printed its last mark, whatever Ardour does at exit.
run_lua() {
  local name=$1 script=$2 prelude=$3 mark=$4
  printf '%s\n' "$prelude" | cat - "$HERE/ardour/$script" >"$WORK/$name.lua"
  timeout 60 ardour7-lua "$WORK/$name.lua" >"$WORK/$name.log" 2>&1
  grep -q "VELM-TEST: $mark" "$WORK/$name.log"
}

# The newest saved state of the session's one LV2 plug-in, decoded to its doubles.
newest_state() { ls -d "$SESSION_DIR"/plugins/*/state* 2>/dev/null | sort -V | tail -1; }
chunk_in() { sed -n 's/.*velm#chunk> "\([^"]*\)".*/\1/p' "$1/state.ttl" | head -1; }
doubles_of() { echo "$1" | base64 -d | od -A n -t f8 -v | xargs; }

prelude="session_dir = '$SESSION_DIR'; session_name = 'velm'; plugin_uri = '$STEREO_URI'; values = { $VALUES }"
if ! run_lua create create_session.lua "$prelude" saved && ! { rm -rf "$SESSION_DIR"; run_lua create create_session.lua "$prelude" saved; }; then
  fail "Ardour did not create and save the session"
  sed 's/^/    /' "$WORK/create.log" | tail -20
  finish
fi
state1=$(newest_state)
chunk1=$([ -n "$state1" ] && chunk_in "$state1")
if [ -n "$chunk1" ] && [ "$(doubles_of "$chunk1")" = "$EXPECTED_DOUBLES" ]; then
  pass "the saved session holds VELM's chunk with the values set ($EXPECTED_DOUBLES)"
else
  fail "saved chunk '$chunk1' ($(doubles_of "$chunk1")), expected $EXPECTED_DOUBLES"
fi

prelude="session_dir = '$SESSION_DIR'; session_name = 'velm'; export_dir = '$WORK/export'; export_frames = $EXPORT_FRAMES; preset_id = '$PRESET_ID'"
exported=
for attempt in 1 2; do
  rm -f "$WORK"/export/*.wav
  run_lua "reload$attempt" reload_session.lua "$prelude" exported
  exported=$(ls "$WORK"/export/*.wav 2>/dev/null | head -1)
  grep -q "VELM-TEST: saved again" "$WORK/reload$attempt.log" && [ -n "$exported" ] && break
done

if grep -q "VELM-TEST: saved again" "$WORK/reload$attempt.log"; then
  chunk2=$(chunk_in "$(newest_state)")
  [ -n "$chunk2" ] && [ "$chunk2" = "$chunk1" ] &&
    pass "reloaded in a new process, the session saves the same chunk" ||
    fail "chunk after reload '$chunk2' differs from '$chunk1'"
else
  fail "Ardour did not reload and save the session"
  tail -20 "$WORK/reload$attempt.log" | sed 's/^/    /'
fi

if [ -n "$exported" ]; then
  "$LV2_WAV" make "$WORK/signal.wav" 2 $EXPORT_FRAMES 48000 $LEAD_FRAMES &&
    "$VELM" render "$WORK/signal.wav" "$WORK/reference.wav" \
      --amount 5.25 --area 37.5 --mix 62.5 --volume -3.5 >/dev/null &&
    check "Ardour's export equals velm render after the lead-in" \
      "$LV2_WAV" compare "$exported" "$WORK/reference.wav" $LEAD_FRAMES
else
  fail "Ardour did not export"
  tail -20 "$WORK/reload$attempt.log" | sed 's/^/    /'
fi
finish
