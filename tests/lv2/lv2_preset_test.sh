#!/usr/bin/env bash
# The factory presets in a real host: jalv (console, with its own JACK server on the dummy
# driver) lists every preset of `velm presets`, and loading one sets each control port to the
# value velm lists for it.
# usage: lv2_preset_test.sh LV2_BUILD_DIR VELM
LV2_BUILD_DIR=$1 VELM=$2
. "$(dirname "$0")/lv2_common.sh"
need jackd jalv

JACK_NAME="velm-preset-$$"
jackd -n "$JACK_NAME" --no-realtime -d dummy -r 48000 -p 256 >"$WORK/jack.log" 2>&1 &
CHILD_PIDS+=($!)
export JACK_DEFAULT_SERVER=$JACK_NAME
sleep 1

# Each line of velm presets: SYMBOL, the menu name, then --SYMBOL VALUE pairs.
mapfile -t PRESETS < <("$VELM" presets)
[ ${#PRESETS[@]} -ge 1 ] || { fail "velm presets lists nothing"; finish; }

listed=$(printf 'presets\n' | timeout 60 jalv "$STEREO_URI" 2>&1)
for line in "${PRESETS[@]}"; do
  symbol=${line%% *}
  uri="http://orvalen.example/plugins/velm#preset-stereo-$symbol"
  echo "$listed" | grep -q -- "$uri" && pass "jalv lists $symbol" || fail "jalv does not list $uri"
done

# The last preset, loaded: every control port takes its value.
line=${PRESETS[${#PRESETS[@]} - 1]}
symbol=${line%% *}
controls=$(printf 'preset %s\ncontrols\n' "http://orvalen.example/plugins/velm#preset-stereo-$symbol" |
  timeout 60 jalv "$STEREO_URI" 2>&1)
read -r -a words <<<"${line#*--}"
words=("--${words[0]}" "${words[@]:1}")
for ((i = 0; i < ${#words[@]}; i++)); do
  case "${words[i]}" in
  --*)
    port=${words[i]#--} value=${words[i + 1]}
    got=$(echo "$controls" | sed -n "s/^\(> \)*$port = \([-0-9.]*\).*/\2/p" | tail -1)
    if [ -n "$got" ] && awk -v a="$got" -v b="$value" 'BEGIN { exit !(a - b < 1e-6 && b - a < 1e-6) }'; then
      pass "preset $symbol sets $port to $value"
    else
      fail "preset $symbol: $port is '$got', expected $value"
    fi
    ;;
  esac
done
[ "$FAILURES" -eq 0 ] || echo "$controls" | sed 's/^/    /'
finish
