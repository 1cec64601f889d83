# Shared by the LV2 host tests: a private work folder, clean skips, checks with clear messages.
# The including script sets LV2_BUILD_DIR (the folder holding VELM.lv2) first.

set -u
readonly SKIP=77 # CTest's skip code (SKIP_RETURN_CODE)

export LV2_PATH="$LV2_BUILD_DIR:/usr/lib/lv2"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velm-lv2.XXXXXX")
CHILD_PIDS=()
cleanup() {
  local pid
  for pid in "${CHILD_PIDS[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

MONO_URI="http://orvalen.example/plugins/velm#mono"
STEREO_URI="http://orvalen.example/plugins/velm#stereo"

# need PROGRAM...: skips the test when a host program is not installed.
need() {
  local program
  for program in "$@"; do
    if ! command -v "$program" >/dev/null; then
      echo "SKIP: $program is not installed (scripts/install-deps.sh installs it)"
      exit $SKIP
    fi
  done
}

FAILURES=0
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
pass() { echo "ok: $*"; }

# check NAME COMMAND...: runs the command, reports it as passed or failed with its output.
check() {
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    pass "$name"
  else
    fail "$name"
    echo "$out" | sed 's/^/    /'
  fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
