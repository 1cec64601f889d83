#!/usr/bin/env bash
# The VST3 bundle in Ardour 7 without a screen (ardour7-lua, dummy backend): VELM Stereo on a
# track after a test-signal script, its values set, the session saved; then reloaded in a new
# process, where the plug-in's saved state must be byte-identical and an export must equal
# `velm render` of the same signal after a silent lead-in; and a factory preset file loads from
# Ardour's preset menu. Ardour loads a VST3 only from its scanner's cache, so the scanner runs on
# the bundle first (its cache lives in the work folder).
# usage: vst3_ardour_test.sh VST3_BUILD_DIR VELM WAV_TOOL
VST3_BUILD_DIR=$1 VELM=$2 WAV_TOOL=$3
LV2_BUILD_DIR=/nonexistent
ARDOUR_SCRIPTS=$(cd "$(dirname "$0")/../lv2/ardour" && pwd)
. "$(dirname "$0")/../lv2/lv2_common.sh"
need ardour7-lua base64 python3
SCANNER=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$SCANNER" ] || { echo "SKIP: $SCANNER is not installed"; exit $SKIP; }

EXPORT_FRAMES=96000 # two seconds at the session's 48 kHz
LEAD_FRAMES=48000   # silence before the reference's signal
PRESET_ID=3c9e4a7b-0d52-4f18-8e6a-51b7c2d9f004
# Parameter index and plain value; Ardour passes them on as normalized floats, which these are
# exactly (0.75, 0.25, 0.625, 0.375). Engage stays 1.
VALUES="[0] = 7.5, [1] = 25, [2] = 62.5, [3] = -4.5"
EXPECTED_DOUBLES="7.5 25.0 62.5 -4.5 1.0"

export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
export VST3_PATH=$(cd "$VST3_BUILD_DIR" && pwd)
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CONFIG_HOME/ardour7/export" "$WORK/export"
cp "$ARDOUR_SCRIPTS/velm_test_signal.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
cp "$ARDOUR_SCRIPTS/velm_test_float.format" "$ARDOUR_SCRIPTS/velm_test_float.preset" \
  "$XDG_CONFIG_HOME/ardour7/export/"
SESSION_DIR="$WORK/session"

check "Ardour's scanner reads the bundle" \
  env LD_LIBRARY_PATH=/usr/lib/ardour7 "$SCANNER" -q "$VST3_PATH/VELM.vst3"

run_lua() {
  local name=$1 script=$2 prelude=$3 mark=$4
  printf '%s\n' "$prelude" | cat - "$ARDOUR_SCRIPTS/$script" >"$WORK/$name.lua"
  timeout 90 ardour7-lua "$WORK/$name.lua" >"$WORK/$name.log" 2>&1
  grep -q "VELM-TEST: $mark" "$WORK/$name.log"
}

# The base64 state blob of the session's VST3 processor, and the component's chunk in it as
# doubles (the blob is a preset file: header, data, then a list of chunks with their places).
blob_of() { sed -n 's/.*<chunk>\([^<]*\)<\/chunk>.*/\1/p' "$SESSION_DIR/velm.ardour" | head -1; }
component_doubles() {
  python3 - "$1" <<'PY'
import base64, struct, sys
data = base64.b64decode(sys.argv[1])
at = struct.unpack_from('<q', data, 40)[0]
assert data[at:at + 4] == b'List'
for i in range(struct.unpack_from('<i', data, at + 4)[0]):
    cid, offset, size = struct.unpack_from('<4sqq', data, at + 8 + 20 * i)
    if cid == b'Comp':
        print(' '.join(repr(v) for v in struct.unpack_from('<%dd' % (size // 8), data, offset)))
PY
}

prelude="session_dir = '$SESSION_DIR'; session_name = 'velm'; plugin_uri = 'VELM Stereo'; plugin_type = ARDOUR.PluginType.VST3; values = { $VALUES }"
if ! run_lua create create_session.lua "$prelude" saved && ! { rm -rf "$SESSION_DIR"; run_lua create create_session.lua "$prelude" saved; }; then
  fail "Ardour did not create and save the session"
  sed 's/^/    /' "$WORK/create.log" | tail -20
  finish
fi
blob1=$(blob_of)
doubles1=$([ -n "$blob1" ] && component_doubles "$blob1")
[ "$doubles1" = "$EXPECTED_DOUBLES" ] &&
  pass "the saved session holds VELM's state with the values set ($EXPECTED_DOUBLES)" ||
  fail "saved state '$doubles1', expected $EXPECTED_DOUBLES"

prelude="session_dir = '$SESSION_DIR'; session_name = 'velm'; export_dir = '$WORK/export'; export_frames = $EXPORT_FRAMES; preset_id = '$PRESET_ID'"
exported=
for attempt in 1 2; do
  rm -f "$WORK"/export/*.wav
  run_lua "reload$attempt" reload_session.lua "$prelude" exported
  exported=$(ls "$WORK"/export/*.wav 2>/dev/null | head -1)
  grep -q "VELM-TEST: saved again" "$WORK/reload$attempt.log" && [ -n "$exported" ] && break
done

if grep -q "VELM-TEST: saved again" "$WORK/reload$attempt.log"; then
  blob2=$(blob_of)
  [ -n "$blob2" ] && [ "$blob2" = "$blob1" ] &&
    pass "reloaded in a new process, the session saves the same state" ||
    fail "state after reload '$blob2' differs from '$blob1'"
else
  fail "Ardour did not reload and save the session"
  tail -20 "$WORK/reload$attempt.log" | sed 's/^/    /'
fi

# A factory preset file from the folder Ardour searches in the user's home, by the name its preset
# menu shows, sets the parameters to that preset's values.
mkdir -p "$WORK/home/.vst3"
cp -R "$VST3_BUILD_DIR/presets" "$WORK/home/.vst3/"
prelude="session_dir = '$SESSION_DIR'; session_name = 'velm'; preset_label = 'Drum Snap'"
if HOME="$WORK/home" run_lua preset load_preset.lua "$prelude" values; then
  values=$(sed -n 's/^VELM-TEST: values //p' "$WORK/preset.log")
  [ "$values" = "8.0 50.0 75.0 0.0 1.0" ] &&
    pass "Ardour lists the preset file 'Drum Snap' and loading it sets its values ($values)" ||
    fail "after loading 'Drum Snap' the values are '$values', expected 8.0 50.0 75.0 0.0 1.0"
else
  fail "Ardour did not load the preset file 'Drum Snap'"
  tail -20 "$WORK/preset.log" | sed 's/^/    /'
fi

if [ -n "$exported" ]; then
  "$WAV_TOOL" make "$WORK/signal.wav" 2 $EXPORT_FRAMES 48000 $LEAD_FRAMES &&
    "$VELM" render "$WORK/signal.wav" "$WORK/reference.wav" --quiet \
      --amount 7.5 --area 25 --mix 62.5 --volume -4.5 >/dev/null &&
    check "Ardour's export equals velm render after the lead-in" \
      "$WAV_TOOL" compare "$exported" "$WORK/reference.wav" $LEAD_FRAMES
else
  fail "Ardour did not export"
  tail -20 "$WORK/reload$attempt.log" | sed 's/^/    /'
fi
finish
