#!/usr/bin/env bash
# The editor in a real host: jalv.gtk3 under a private Xvfb with its own JACK server (dummy
# driver). The editor embeds in jalv's window; a drag on Amount reaches the amount port (jalv's
# saved state shows it, as port value and in the state chunk); the saved state restores in a
# new jalv process, which saves the very same chunk again.
# usage: lv2_jalv_test.sh LV2_BUILD_DIR
LV2_BUILD_DIR=$1
. "$(dirname "$0")/lv2_common.sh"
need Xvfb jackd jalv.gtk3 xdotool xwininfo

# Editor units: Amount's knob (top left 115, 69; 60 tall) and the drag that gives Amount 2.5
# (60 units up: a quarter of the range at gearing 4).
KNOB_X=145 KNOB_Y=99 DRAG_STEPS=6 DRAG_STEP=10
EXPECTED_AMOUNT=2.5
EXPECTED_CHUNK_START="AAAAAAAABEA" # base64 of the first bytes of the little-endian double 2.5

display=
for n in $(seq 70 99); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -noreset >"$WORK/xvfb.log" 2>&1 &
CHILD_PIDS+=($!)
export DISPLAY=$display
JACK_NAME="velm-test-$$"
jackd -n "$JACK_NAME" --no-realtime -d dummy -r 48000 -p 256 >"$WORK/jack.log" 2>&1 &
CHILD_PIDS+=($!)
export JACK_DEFAULT_SERVER=$JACK_NAME
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1

JALV_PID=
# start_jalv LOG [ARGS...]: starts jalv.gtk3 on the stereo plug-in and waits for the editor.
start_jalv() {
  local log=$1
  shift
  jalv.gtk3 "$@" "$STEREO_URI" >"$log" 2>&1 &
  JALV_PID=$!
  CHILD_PIDS+=($JALV_PID)
  local _
  for _ in $(seq 100); do
    if editor_geometry; then
      sleep 1 # until jalv has laid out its window: then the position is final
      editor_geometry
      return 0
    fi
    kill -0 $JALV_PID 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# The editor's window: a 240x657 window inside jalv's; sets EDITOR_X, EDITOR_Y (on the screen).
editor_geometry() {
  local line
  line=$(xwininfo -root -tree 2>/dev/null | grep "(has no name): ()  240x657+0+0" | tail -1) || return 1
  [ -n "$line" ] || return 1
  EDITOR_X=$(echo "$line" | sed -E 's/.* \+([0-9-]+)\+([0-9-]+)$/\1/')
  EDITOR_Y=$(echo "$line" | sed -E 's/.* \+([0-9-]+)\+([0-9-]+)$/\2/')
}

# save_state DIR: File > Save in jalv, then the file dialog's name and its Save button.
save_state() {
  local dir=$1 line w h _
  xdotool mousemove 18 12 click 1
  sleep 0.7
  xdotool mousemove 46 37 click 1
  for _ in $(seq 50); do
    line=$(xwininfo -root -tree | grep '"Save State"' | head -1)
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || return 1
  w=$(echo "$line" | sed -E 's/.*  ([0-9]+)x([0-9]+)\+.*/\1/')
  h=$(echo "$line" | sed -E 's/.*  ([0-9]+)x([0-9]+)\+.*/\2/')
  xdotool mousemove 300 27 click 1
  sleep 0.3
  xdotool type --delay 10 "$dir"
  sleep 0.3
  xdotool mousemove $((w - 50)) $((h - 24)) click 1
  for _ in $(seq 50); do
    [ -s "$dir/state.ttl" ] && return 0
    sleep 0.1
  done
  return 1
}

chunk_of() { sed -n 's/.*velm#chunk> "\([^"]*\)".*/\1/p' "$1/state.ttl"; }
amount_of() { grep -A1 'lv2:symbol "amount"' "$1/state.ttl" | sed -n 's/.*pset:value \([-0-9.e]*\).*/\1/p'; }

if start_jalv "$WORK/jalv1.log"; then
  pass "the editor embeds in jalv.gtk3 at +$EDITOR_X+$EDITOR_Y"
else
  fail "the editor did not appear in jalv.gtk3"
  sed 's/^/    /' "$WORK/jalv1.log"
  finish
fi

xdotool mousemove $((EDITOR_X + KNOB_X)) $((EDITOR_Y + KNOB_Y)) mousedown 1
for _ in $(seq $DRAG_STEPS); do
  xdotool mousemove_relative -- 0 -$DRAG_STEP
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5

if save_state "$WORK/state1"; then
  amount=$(amount_of "$WORK/state1")
  chunk1=$(chunk_of "$WORK/state1")
  [ "$amount" = "$EXPECTED_AMOUNT" ] && pass "the drag set the amount port to $amount" ||
    fail "amount port after the drag: '$amount', expected $EXPECTED_AMOUNT"
  case "$chunk1" in
  "$EXPECTED_CHUNK_START"*) pass "the saved state chunk holds Amount $EXPECTED_AMOUNT" ;;
  *) fail "saved chunk '$chunk1' does not hold Amount $EXPECTED_AMOUNT" ;;
  esac
else
  fail "jalv did not save its state"
fi
kill -0 $JALV_PID 2>/dev/null || fail "jalv.gtk3 died (see its log)"
kill $JALV_PID 2>/dev/null
wait $JALV_PID 2>/dev/null
sleep 0.5

if [ -s "$WORK/state1/state.ttl" ]; then
  if start_jalv "$WORK/jalv2.log" -l "$WORK/state1"; then
    sleep 0.5
    if save_state "$WORK/state2"; then
      chunk2=$(chunk_of "$WORK/state2")
      [ -n "$chunk2" ] && [ "$chunk2" = "$chunk1" ] &&
        pass "a new jalv process restores the state: the same chunk saved again" ||
        fail "restored chunk '$chunk2' differs from '$chunk1'"
      [ "$(amount_of "$WORK/state2")" = "$EXPECTED_AMOUNT" ] || fail "restored amount port differs"
    else
      fail "the second jalv did not save its state"
    fi
    kill $JALV_PID 2>/dev/null
    wait $JALV_PID 2>/dev/null
  else
    fail "the editor did not appear in the second jalv.gtk3"
    sed 's/^/    /' "$WORK/jalv2.log"
  fi
fi
finish
