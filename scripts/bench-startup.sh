#!/usr/bin/env bash
# What velm costs to start and to do small jobs: the shared libraries the loader maps for
# `velm --version` and for a 0.1 s render (Cairo and X11 named when among them), the CPU time
# (user + system) of `velm --version` against /bin/true, of a 0.1 s render against a sox copy of
# the same file, and of `velm response --plot` with its five-curve sweep. Best of several runs.
# usage: bench-startup.sh BUILD
set -euo pipefail
build=${1:-build}
velm="$(cd "$build" && pwd)/bin/velm"
[ -x "$velm" ] || { echo "bench-startup: no $velm: skipped"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
runs=5
batch=20 # short commands run this many times per timing, for a figure above the clock's grain

# cpu_seconds N CMD...: the least user + system CPU time of CMD over the runs, each run the mean
# of N, read from the children's own resource use (microseconds; no shell or fork in the figure).
cpu_seconds() {
  python3 - "$runs" "$@" <<'PY'
import os, subprocess, sys
runs, n, command = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
best = None
for _ in range(runs):
    total = 0.0
    for _ in range(n):
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit(f"bench-startup: {' '.join(command)} failed")
        total += usage.ru_utime + usage.ru_stime
    best = total / n if best is None else min(best, total / n)
print(f"{best:.6f}")
PY
}

# libraries CMD...: how many shared objects the loader maps, and which drawing ones among them.
libraries() {
  local names
  names=$(LD_DEBUG=libs "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p' | sort -u)
  printf '%3d libraries%s\n' "$(grep -c . <<<"$names")" \
    "$(grep -oE 'lib(cairo|X11)\.so' <<<"$names" | sort -u | paste -sd' ' | sed 's/^./, with &/')"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }

echo "== velm's start: libraries mapped and CPU time, best of $runs runs"
"$velm" demo-signal "$work/long.wav" >/dev/null
if command -v sox >/dev/null; then
  sox -V1 "$work/long.wav" "$work/in.wav" trim 0 0.1
else
  echo "bench-startup: sox not installed: the render is not compared with a sox copy"
fi
printf '%-34s %s\n' "velm --version" "$(libraries "$velm" --version)"
if [ -f "$work/in.wav" ]; then
  printf '%-34s %s\n' "velm render (0.1 s)" \
    "$(libraries "$velm" render --quiet "$work/in.wav" "$work/out.wav")"
fi

version=$(cpu_seconds $batch "$velm" --version)
true_cpu=$(cpu_seconds $batch /bin/true)
printf '%-34s %10s  (/bin/true %s: %sx)\n' "velm --version CPU" "$(ms "$version")" \
  "$(ms "$true_cpu")" "$(ratio "$version" "$true_cpu")"
if [ -f "$work/in.wav" ]; then
  render=$(cpu_seconds $batch "$velm" render --quiet "$work/in.wav" "$work/out.wav")
  sox_cpu=$(cpu_seconds $batch sox -V1 "$work/in.wav" "$work/copy.wav")
  printf '%-34s %10s  (sox copy %s: %sx)\n' "velm render (0.1 s) CPU" "$(ms "$render")" \
    "$(ms "$sox_cpu")" "$(ratio "$render" "$sox_cpu")"
fi
plot=$(cpu_seconds 1 "$velm" response --sweep amount=0,2.5,5,7.5,10 --plot "$work/response.png")
printf '%-34s %10s\n' "velm response --plot (5 curves) CPU" "$(ms "$plot")"
