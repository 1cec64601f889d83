# Shared by the Qtractor tests (sourced): a private home, X server and JACK dummy server, a
# session with VELM Stereo on the Master bus (monitoring on, so Master/in -> plug-in ->
# Master/out) and a saved state, and Qtractor started on it. Qtractor needs the ALSA sequencer,
# which machines without sound hardware lack: the stand-in library (LD_PRELOAD) answers its calls.
# Everything started is stopped and the work folder removed on exit.
# needs: clap (the VELM.clap file), standin (the stand-in library); sets work, session, DISPLAY.

for program in qtractor jackd jack_wait jack_lsp Xvfb python3; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done

# Qtractor looks the plug-in up by the path the session gives: it must be absolute.
clap=$(realpath "$clap")
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-qtractor.XXXXXX")
session=$work/velm.qtr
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

# start_servers: a private X server, and a JACK dummy server at 48 kHz with 256-frame periods.
start_servers() {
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
}

# state_blob A M R V E: the state as Qtractor stores it (Qt's compressed form in base64).
state_blob() {
  python3 - "$@" <<'PY'
import base64, struct, sys, zlib
data = struct.pack("<5d", *map(float, sys.argv[1:]))
print(base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data)).decode())
PY
}

# write_session A M R V E: the session, VELM Stereo restored to these values.
write_session() {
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
       <config key="state">$(state_blob "$@")</config>
      </configs>
     </plugin>
    </output-plugins>
   </audio-bus>
  </audio-engine>
 </devices>
</session>
SESSION
}

# start_qtractor LOG: Qtractor on the session in the background (its pid in qtractor_pid) until
# its engine's ports are there.
start_qtractor() {
  LD_PRELOAD=$standin qtractor "$session" >"$work/$1" 2>&1 &
  qtractor_pid=$!
  pids+=($qtractor_pid)
  for _ in $(seq 300); do
    jack_lsp 2>/dev/null | grep -q "^Qtractor:Master/out_1" && return 0
    kill -0 $qtractor_pid 2>/dev/null || fail "Qtractor exited"
    sleep 0.1
  done
  fail "Qtractor's engine did not start"
}

# stop_qtractor: ends the Qtractor that start_qtractor started; one that does not end within
# ten seconds (a session changed since loading may keep it waiting) is killed.
stop_qtractor() {
  kill $qtractor_pid 2>/dev/null || true
  for _ in $(seq 100); do kill -0 $qtractor_pid 2>/dev/null || break; sleep 0.1; done
  kill -KILL $qtractor_pid 2>/dev/null || true
  wait $qtractor_pid 2>/dev/null || true
}
