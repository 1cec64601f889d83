#!/usr/bin/env bash
# VELM Stereo's editor inside Qtractor: with the plug-in on the Master bus, a double-click on it
# in Qtractor's mixer opens Qtractor's plug-in window, which holds VELM's editor at 240 x 657
# (scale 1), painted (the skin, not an empty window); SIGUSR1 then saves the session with the
# editor's position, which is how Qtractor records an opened editor. Qtractor does not reopen
# editors when it loads a session, so the mixer is the way in. Exits 77 (skipped) when a host
# program is missing.
# usage: qtractor_editor_test.sh CLAP_FILE STAND_IN_LIBRARY
set -euo pipefail
clap=$1
standin=$2
source "$(dirname "$0")/qtractor_env.sh"
for program in xwininfo xdotool import identify; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done

# Where Qtractor's mixer shows the first plug-in of the Master bus's output strip: its rightmost
# strip but one, whatever the mixer's width, from the mixer window's top right corner.
plugin_item=(-116 46)
editor_size=240x657
# A painted skin has hundreds of colours; an empty window one or two.
min_colours=50

# window_line PATTERN: the line of xwininfo's tree for the first window whose name matches.
window_line() { xwininfo -root -tree | grep -E -m1 "$1" || true; }
# wait_window PATTERN SECONDS: polls for the window.
wait_window() {
  for _ in $(seq $(($2 * 10))); do
    line=$(window_line "$1")
    [ -n "$line" ] && return 0
    sleep 0.1
  done
  return 1
}

start_servers
# The mixer opens with the main window, as after a session that left it open.
mkdir -p "$XDG_CONFIG_HOME/rncbc.org"
printf '[Geometry]\nqtractorMixer\\visible=true\n' >"$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf"
write_session 7.5 25 75 -4.5 1
start_qtractor qtractor.log

wait_window '"Mixer — Qtractor"' 30 || fail "Qtractor's mixer did not open"
# The mixer lays out its strips once the session's buses are there, and may grow meanwhile: a
# double-click that missed is made again where the mixer is then.
for _ in 1 2 3; do
  sleep 2
  line=$(window_line '"Mixer — Qtractor"')
  # The mixer's width and absolute position: the last WxH+X+Y+X+Y of its line.
  read -r mixer_w mixer_x mixer_y < <(sed -E 's/.* ([0-9]+)x[0-9]+\+.* \+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3/' <<<"$line")
  xdotool mousemove $((mixer_x + mixer_w + plugin_item[0])) $((mixer_y + plugin_item[1])) \
    click --repeat 2 --delay 80 1
  wait_window '"VELM Stereo - Master Out' 10 && break
done
[ -n "$(window_line '"VELM Stereo - Master Out')" ] ||
  fail "no plug-in window after a double-click on VELM in the mixer"
form=$(awk '{print $1}' <<<"$line")

# VELM's editor is the child of Qtractor's plug-in window, at its size for scale 1.
child=$(xwininfo -children -id "$form" | grep -E -m1 "^ +0x[0-9a-f]+ .* $editor_size\+" || true)
[ -n "$child" ] || fail "Qtractor's plug-in window holds no $editor_size window: $(xwininfo -children -id "$form")"
editor=$(awk '{print $1}' <<<"$child")
for _ in $(seq 50); do
  colours=$(import -window "$editor" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0)
  [ "$colours" -ge $min_colours ] && break
  sleep 0.2
done
[ "$colours" -ge $min_colours ] || fail "VELM's editor in Qtractor is not painted ($colours colours)"

# Qtractor saves the opened editor's position with the plug-in.
before=$(stat -c %Y.%s "$session")
sleep 1
kill -USR1 "$qtractor_pid"
for _ in $(seq 200); do
  [ "$(stat -c %Y.%s "$session")" != "$before" ] && break
  sleep 0.1
done
grep -q "<editor-pos>" "$session" || fail "the saved session does not record the opened editor"
stop_qtractor
echo "VELM's editor ($editor_size, $colours colours) opened inside Qtractor's plug-in window"
