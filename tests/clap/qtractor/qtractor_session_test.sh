#!/usr/bin/env bash
# VELM.clap in Qtractor: its scanner lists both plug-ins with an editor; a session with VELM
# Stereo on the Master bus (monitoring on) and a saved state runs on a JACK dummy server under
# Xvfb, the state restored after activation; SIGUSR1 makes Qtractor save the session, whose
# state holds the same values; a new Qtractor process loaded from that session saves them again.
# Qtractor needs the ALSA sequencer, which machines without sound hardware lack: the stand-in
# library answers its calls. Exits 77 (skipped) when a host program is missing.
# usage: qtractor_session_test.sh CLAP_FILE STAND_IN_LIBRARY
set -euo pipefail
clap=$1
standin=$2
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
for program in qtractor jackd Xvfb python3 "$scanner"; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velm-qtractor.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; tail -20 "$f"; done; exit 1; }

# A private home, so no user setting or scan cache of this machine plays a part.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# --- The scanner: both plug-ins, each with an editor ---
scan=$(echo "CLAP:$clap" | timeout 60 "$scanner")
for name in "VELM Mono|1:1" "VELM Stereo|2:2"; do
  grep -q "^CLAP|$name|0:0|6:0|GUI" <<<"$scan" || fail "the scanner does not list $name: $scan"
done

# --- A private X server and JACK dummy server ---
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
export JACK_DEFAULT_SERVER=velm-qtractor-$$
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jack.log" 2>&1 &
pids+=($!)
timeout 20 jack_wait -w >/dev/null 2>&1 || fail "the JACK dummy server did not start"

# state_blob A M R V E: the state as Qtractor stores it (Qt's compressed form in base64).
state_blob() {
  python3 - "$@" <<'PY'
import base64, struct, sys, zlib
data = struct.pack("<5d", *map(float, sys.argv[1:]))
print(base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data)).decode())
PY
}
# saved_values SESSION: the plug-in state of a saved session as five numbers.
saved_values() {
  python3 - "$1" <<'PY'
import base64, struct, sys, zlib
import xml.etree.ElementTree as ET
config = ET.parse(sys.argv[1]).find(".//plugin/configs/config[@key='state']")
blob = base64.b64decode("".join(config.text.split()))
print(" ".join("%g" % v for v in struct.unpack("<5d", zlib.decompress(blob[4:]))))
PY
}

session=$work/velm.qtr
cat >"$session" <<SESSION
<!DOCTYPE qtractorSession>
<session name="velm" version="Qtractor 0.9.31">
 <properties>
  <directory>$work</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <devices>
  <audio-engine>
   <audio-bus name="Master" mode="duplex">
    <monitor>1</monitor>
    <channels>2</channels>
    <auto-connect>0</auto-connect>
    <output-plugins>
     <plugin type="CLAP">
      <filename>$clap</filename>
      <index>1</index>
      <label>VELM_Stereo</label>
      <activated>1</activated>
      <configs>
       <config key="state">$(state_blob 7.5 25 75 -4.5 1)</config>
      </configs>
     </plugin>
    </output-plugins>
   </audio-bus>
  </audio-engine>
 </devices>
</session>
SESSION

# run_and_save LOG: Qtractor on the session until its engine runs, then SIGUSR1 and wait for the
# session file to change; Qtractor is stopped afterwards.
run_and_save() {
  local log=$1 before pid
  before=$(stat -c %Y.%s "$session")
  sleep 1 # a saved file's time differs from the one written before
  LD_PRELOAD=$standin qtractor "$session" >"$work/$log" 2>&1 &
  pid=$!
  pids+=($pid)
  for _ in $(seq 300); do
    jack_lsp 2>/dev/null | grep -q "^Qtractor:Master/out_1" && break
    kill -0 $pid 2>/dev/null || fail "Qtractor exited"
    sleep 0.1
  done
  jack_lsp 2>/dev/null | grep -q "^Qtractor:Master/out_1" || fail "Qtractor's engine did not start"
  sleep 2 # the plug-in processes for a while
  kill -USR1 $pid
  for _ in $(seq 200); do
    [ "$(stat -c %Y.%s "$session")" != "$before" ] && break
    sleep 0.1
  done
  sleep 1
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  [ "$(stat -c %Y.%s "$session")" != "$before" ] || fail "SIGUSR1 did not save the session"
}

run_and_save qtractor1.log
values=$(saved_values "$session")
[ "$values" = "7.5 25 75 -4.5 1" ] || fail "the saved state is '$values', not the restored one"
grep -q "<label>VELM_Stereo</label>" "$session" || fail "the saved session lost the plug-in"
# The values Qtractor lists come from the plug-in's parameters: the state reached them.
listed=$(python3 - "$session" <<'PY'
import sys
import xml.etree.ElementTree as ET
params = ET.parse(sys.argv[1]).findall(".//plugin/params/param")
print(" ".join("%s=%s" % (p.get("name"), p.text) for p in sorted(params, key=lambda p: int(p.get("index")))))
PY
)
[ "$listed" = "Amount=7.5 Area=25 Mix=75 Volume=-4.5 Engage=1 Master Bypass=0" ] ||
  fail "the plug-in's parameters do not show the restored state: $listed"

# A new process restores the saved session and saves the same state again.
run_and_save qtractor2.log
values=$(saved_values "$session")
[ "$values" = "7.5 25 75 -4.5 1" ] || fail "after a restore the state is '$values'"
echo "Qtractor saved and restored VELM Stereo's state: $values"
