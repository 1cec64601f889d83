#!/usr/bin/env bash
# Writes velm's manual page from the program's own help: help2man for the overview, a COMMANDS
# section holding each command's --help, and the sections velm-man.h2m writes by hand (exit
# status, environment, examples, see also).
#   bash scripts/velm-man.sh VELM_PROGRAM OUT_FILE
set -euo pipefail

velm=$1
out=$2
command -v help2man >/dev/null || { echo "velm-man: help2man is not installed" >&2; exit 1; }
include=$(mktemp)
trap 'rm -f "$include"' EXIT

# Commands as the overview lists them: the lines after "Subcommands:".
commands=$("$velm" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }')
{
  echo "[COMMANDS]"
  for cmd in $commands; do
    echo ".SS $cmd"
    echo ".nf"
    # Backslashes and leading dots or quotes would read as roff; "\-" keeps options typeable.
    "$velm" "$cmd" --help | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/" -e 's/-/\\-/g'
    echo ".fi"
  done
} >"$include"

help2man --no-info --section=1 --name="host program for the VELM audio plug-in" \
  --include="$include" --include="$(dirname "$0")/velm-man.h2m" --output="$out" "$velm"
