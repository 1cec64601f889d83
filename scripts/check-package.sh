#!/usr/bin/env bash
# Checks an install and the Debian package made from a finished build:
#   bash scripts/check-package.sh BUILD    (BUILD relative to the repository's root)
# - make install into a scratch root: the installed velm finds its module without --module and
#   renders; make uninstall then leaves the scratch root empty;
# - the package (make deb): its contents, lintian (no error allowed), and its files unpacked
#   into a scratch root with dpkg -x, where velm --version and velm validate run and lv2info
#   finds both LV2 plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
MONO=http://orvalen.example/plugins/velm#mono
STEREO=http://orvalen.example/plugins/velm#stereo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

echo "== make install, then uninstall, in a scratch root"
root=$scratch/install
make --no-print-directory install BUILD="$build" DESTDIR="$root" PREFIX=/usr/local >/dev/null
velm=$root/usr/local/bin/velm
for path in bin/velm lib/velm/VELM.aaxplugin/Contents/x86_64-linux/VELM.so \
  lib/lv2/VELM.lv2/manifest.ttl share/man/man1/velm.1 share/bash-completion/completions/velm \
  share/doc/velm/README.md share/doc/velm/LICENSE; do
  [ -e "$root/usr/local/$path" ] || fail "make install did not install $path"
done
"$velm" demo-signal "$scratch/dry.wav"
"$velm" render --quiet "$scratch/dry.wav" "$scratch/wet.wav" --amount 5
[ -s "$scratch/wet.wav" ] || fail "the installed velm rendered nothing"
make --no-print-directory uninstall BUILD="$build" >/dev/null
left=$(find "$root" -mindepth 1)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "installed, rendered with the installed velm and uninstalled: nothing left"

echo "== the package"
debs=("$build"/deb/velm_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no package in $build/deb (make deb)"
deb=${debs[-1]}
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "== lintian"
# Errors fail the check; warnings and notes are printed.
lintian --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt"
! grep -q '^E:' "$scratch/lintian.txt" || fail "lintian reports errors"

echo "== the package's files in a scratch root"
root=$scratch/deb
dpkg -x "$deb" "$root"
"$root/usr/bin/velm" --version
"$root/usr/bin/velm" validate >"$scratch/validate.txt" || {
  cat "$scratch/validate.txt"
  fail "velm validate failed in the unpacked package"
}
tail -n 1 "$scratch/validate.txt"
for uri in "$MONO" "$STEREO"; do
  LV2_PATH=$root/usr/lib/lv2 lv2info "$uri" >"$scratch/lv2info.txt" ||
    fail "lv2info does not find $uri in the package"
  grep -q "$root/usr/lib/lv2/VELM.lv2/" "$scratch/lv2info.txt" ||
    fail "lv2info finds $uri outside the package"
  echo "lv2info finds $uri in $root/usr/lib/lv2/VELM.lv2"
done
