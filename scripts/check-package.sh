#!/usr/bin/env bash
# Checks an install and the Debian package made from a finished build:
#   bash scripts/check-package.sh BUILD    (BUILD relative to the repository's root)
# - make install into a scratch root: the installed velm finds its module without --module and
#   renders, and finds its drawing library and plots; make uninstall then leaves the scratch root
#   empty;
# - the package (make deb): its contents, lintian (no error allowed), and its files unpacked
#   into a scratch root with dpkg -x, where velm --version, velm validate and a plot run and
#   lv2info finds both LV2 plug-ins.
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

# hosts_find_installed PREFIX: Ardour finds both plug-ins as LV2 and as VST3 in the installed
# prefix (through its own VST3 scanner and plug-in manager), and Qtractor's scanner reads the
# installed CLAP (Ardour 7 loads no CLAP). Skipped, with a word, where a host is not installed.
hosts_find_installed() {
  local prefix=$1 home=$scratch/host-home found
  local scanner=/usr/lib/ardour7/ardour-vst3-scanner
  mkdir -p "$home"
  if command -v ardour7-lua >/dev/null && [ -x "$scanner" ]; then
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
      LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -q "$prefix/lib/vst3/VELM.vst3" ||
      fail "Ardour's VST3 scanner cannot read the installed bundle"
    printf "session_dir = '%s'\n" "$home/session" | cat - tests/lv2/ardour/find_plugins.lua \
      >"$home/find.lua"
    found=$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
      LV2_PATH=$prefix/lib/lv2 VST3_PATH=$prefix/lib/vst3 timeout 120 ardour7-lua "$home/find.lua" \
      2>&1 | grep '^VELM-TEST: found' || true)
    echo "$found"
    for want in "LV2 VELM Mono" "LV2 VELM Stereo" \
      "VST3 VELM Mono at $prefix/lib/vst3/VELM.vst3/" "VST3 VELM Stereo at $prefix/lib/vst3/VELM.vst3/"; do
      grep -qF "found $want" <<<"$found" || fail "Ardour does not find $want"
    done
  else
    echo "Ardour is not installed: not checked in Ardour"
  fi
  scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
  if [ -x "$scanner" ]; then
    found=$(echo "CLAP:$prefix/lib/clap/VELM.clap" | HOME=$home timeout 60 "$scanner" 2>/dev/null)
    for name in "VELM Mono" "VELM Stereo"; do
      grep -q "^CLAP|$name|" <<<"$found" || fail "Qtractor's scanner does not read $name"
    done
    echo "Qtractor's scanner reads both plug-ins in $prefix/lib/clap/VELM.clap"
  else
    echo "Qtractor is not installed: the CLAP not checked in a host"
  fi
}

echo "== make install, then uninstall, in a scratch root"
root=$scratch/install
make --no-print-directory install BUILD="$build" DESTDIR="$root" PREFIX=/usr/local >/dev/null
velm=$root/usr/local/bin/velm
for path in bin/velm lib/velm/VELM.aaxplugin/Contents/x86_64-linux/VELM.so \
  lib/velm/VELM.aaxplugin/Contents/x86_64-linux/VELM-editor.so lib/velm/velm-drawing.so \
  lib/lv2/VELM.lv2/manifest.ttl lib/vst3/VELM.vst3/Contents/x86_64-linux/VELM.so lib/clap/VELM.clap \
  share/man/man1/velm.1 share/bash-completion/completions/velm \
  share/doc/velm/README.md share/doc/velm/LICENSE; do
  [ -e "$root/usr/local/$path" ] || fail "make install did not install $path"
done
"$velm" demo-signal "$scratch/dry.wav"
"$velm" render --quiet "$scratch/dry.wav" "$scratch/wet.wav" --amount 5
[ -s "$scratch/wet.wav" ] || fail "the installed velm rendered nothing"
"$velm" response --freq 1000 --plot "$scratch/installed.png" >/dev/null
[ -s "$scratch/installed.png" ] || fail "the installed velm plotted nothing"
"$velm" editor --snapshot "$scratch/installed-editor.png"
[ -s "$scratch/installed-editor.png" ] || fail "the installed module's editor drew nothing"
hosts_find_installed "$root/usr/local"
make --no-print-directory uninstall BUILD="$build" >/dev/null
left=$(find "$root" -mindepth 1)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "installed, rendered, plotted and drew the editor with the installed velm and uninstalled: nothing left"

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
"$root/usr/bin/velm" response --freq 1000 --plot "$scratch/packaged.png" >/dev/null
[ -s "$scratch/packaged.png" ] || fail "the packaged velm plotted nothing"
"$root/usr/bin/velm" editor --snapshot "$scratch/packaged-editor.png"
[ -s "$scratch/packaged-editor.png" ] || fail "the packaged module's editor drew nothing"
for uri in "$MONO" "$STEREO"; do
  LV2_PATH=$root/usr/lib/lv2 lv2info "$uri" >"$scratch/lv2info.txt" ||
    fail "lv2info does not find $uri in the package"
  grep -q "$root/usr/lib/lv2/VELM.lv2/" "$scratch/lv2info.txt" ||
    fail "lv2info finds $uri outside the package"
  echo "lv2info finds $uri in $root/usr/lib/lv2/VELM.lv2"
done
