#!/usr/bin/env bash
# The bundle's Turtle as hosts read it: sordi's syntax check (its messages as well as its exit
# code), lv2_validate with no error, lv2info with both plug-ins and their ports; and the two
# binaries export their descriptor function and nothing else.
# usage: lv2_ttl_test.sh LV2_BUILD_DIR
LV2_BUILD_DIR=$1
. "$(dirname "$0")/lv2_common.sh"
need sordi lv2_validate lv2info nm
BUNDLE="$LV2_BUILD_DIR/VELM.lv2"

for ttl in "$BUNDLE/manifest.ttl" "$BUNDLE/VELM.ttl" "$BUNDLE/presets.ttl"; do
  if out=$(sordi "$ttl" "file://$ttl" 2>&1 >/dev/null); status=$?; [ $status -eq 0 ] && [ -z "$out" ]; then
    pass "sordi reads $(basename "$ttl") without a message"
  else
    fail "sordi on $(basename "$ttl") (exit $status)"
    echo "$out" | sed 's/^/    /'
  fi
done

out=$(lv2_validate "$BUNDLE"/*.ttl 2>&1)
if echo "$out" | grep -q "Found 0 errors"; then
  pass "lv2_validate: Found 0 errors"
else
  fail "lv2_validate"
  echo "$out" | sed 's/^/    /'
fi

# Each plug-in's ports, in order: index, symbol (lv2info prints them as "Port N:" blocks).
expect_ports() {
  local uri=$1
  shift
  local info
  if ! info=$(lv2info "$uri" 2>&1); then
    fail "lv2info $uri"
    echo "$info" | sed 's/^/    /'
    return
  fi
  local symbols
  symbols=$(echo "$info" | sed -n 's/^[[:space:]]*Symbol:[[:space:]]*//p' | tr '\n' ' ')
  if [ "$symbols" = "$* " ]; then
    pass "lv2info $uri: ports $*"
  else
    fail "lv2info $uri: ports '$symbols', expected '$* '"
  fi
  for fact in "Class:[[:space:]]*Filter Plugin" "Has latency:[[:space:]]*no" \
    "Class:[[:space:]]*http://lv2plug.in/ns/extensions/ui#X11UI" \
    "http://orvalen.example/plugins/velm#ui" "lv2core#hardRTCapable" \
    "http://lv2plug.in/ns/ext/state#interface" \
    "Minimum:[[:space:]]*-18.0" "Default:[[:space:]]*50.0" "lv2core#toggled" "lv2core#integer" \
    '1 = "On"' '0 = "Off"' "Name:[[:space:]]*Engage" \
    "inlinedisplay#interface" "inlinedisplay#queue_draw" \
    "Presets:" "Mix Bus Air" "Extreme Excite" "Designation: http://lv2plug.in/ns/ext/port-groups#"; do
    if [ "$uri" = "$MONO_URI" ] && [ "$fact" = "Designation: http://lv2plug.in/ns/ext/port-groups#" ]; then
      continue
    fi
    echo "$info" | grep -q -- "$fact" || fail "lv2info $uri lacks '$fact'"
  done
  if echo "$info" | grep -q "urid#map" && ! echo "$info" | sed -n '/Required Features/,/Optional/p' | grep -q "urid#map"; then
    :
  else
    fail "lv2info $uri: urid:map is not (only) optional"
  fi
  if echo "$info" | grep -q "lv2core#enabled"; then fail "$uri designates lv2:enabled"; fi
}
expect_ports "$MONO_URI" amount area mix volume bypass in out
expect_ports "$STEREO_URI" amount area mix volume bypass in_l in_r out_l out_r

# Exactly one dynamic symbol each: two binaries share one host process with other plug-ins.
exports() { nm -D --defined-only "$1" | awk '{print $3}' | grep -v '^$' | sort | tr '\n' ' '; }
for pair in "VELM.so lv2_descriptor" "VELM_ui.so lv2ui_descriptor"; do
  set -- $pair
  got=$(exports "$BUNDLE/$1")
  if [ "$got" = "$2 " ]; then pass "$1 exports only $2"; else fail "$1 exports: $got"; fi
done

for resource in BG SKNOB BKNOB BUTTON; do
  for suffix in "" @2x @3x; do
    [ -s "$BUNDLE/$resource$suffix.png" ] || fail "$resource$suffix.png missing from the bundle"
  done
done
[ -s "$BUNDLE/Roboto-Regular.ttf" ] || fail "Roboto-Regular.ttf missing from the bundle"
finish
