#!/usr/bin/env bash
# VELM against ZamTube (Debian's zam-plugins, also a distortion) as VST3s in the same host, the
# JUCE-based test host: the processing time of each on the same mono noise (best of a few runs)
# and their ratio.
# usage: bench-vst3.sh BUILD
set -euo pipefail
build=${1:-build}
host="$build/bin/velm_vst3_host"
bundle="$build/vst3/VELM.vst3"
peer=/usr/lib/vst3/ZamTube.vst3
[ -x "$host" ] || { echo "bench-vst3: no VST3 test host in $build/bin: skipped"; exit 0; }
[ -d "$bundle" ] || { echo "bench-vst3: no VST3 bundle in $build/vst3: skipped"; exit 0; }
[ -d "$peer" ] || { echo "bench-vst3: ZamTube not installed (zam-plugins): skipped"; exit 0; }
"$host" bench "$bundle" "VELM Mono" "$peer" ZamTube 30 2>/dev/null
