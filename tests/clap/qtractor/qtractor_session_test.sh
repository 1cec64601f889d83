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
source "$(dirname "$0")/qtractor_env.sh"
[ -x "$scanner" ] || { echo "skipped: $scanner is not installed"; exit 77; }

# --- The scanner: both plug-ins, each with an editor ---
scan=$(echo "CLAP:$clap" | timeout 60 "$scanner")
for name in "VELM Mono|1:1" "VELM Stereo|2:2"; do
  grep -q "^CLAP|$name|0:0|6:0|GUI" <<<"$scan" || fail "the scanner does not list $name: $scan"
done

start_servers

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

write_session 7.5 25 75 -4.5 1

# run_and_save LOG: Qtractor on the session until its engine runs, then SIGUSR1 and wait for the
# session file to change; Qtractor is stopped afterwards.
run_and_save() {
  local log=$1 before pid
  before=$(stat -c %Y.%s "$session")
  sleep 1 # a saved file's time differs from the one written before
  start_qtractor "$log"
  pid=$qtractor_pid
  sleep 2 # the plug-in processes for a while
  kill -USR1 $pid
  for _ in $(seq 200); do
    [ "$(stat -c %Y.%s "$session")" != "$before" ] && break
    sleep 0.1
  done
  sleep 1
  stop_qtractor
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
