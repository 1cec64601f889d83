#!/usr/bin/env bash
# Installs the Debian packages VELM needs, by group:
#   bash scripts/install-deps.sh [build|demo|package|test|bench|all]    (default: all)
#   build    compile the programs, the plug-ins and the manual page
#   demo     build, and run the demo (which needs nothing more)
#   package  build, and make and check the Debian package
#   test     package, and run the whole test suite: GoogleTest and Google Benchmark (the
#            benchmark programs are built too), X servers and input tools, the LV2 hosts the tests
#            drive, clang for the sanitizer and fuzz builds
#   bench    test, and the peer plug-in, the summary script and the file copier (sox) of
#            make bench
#   all      everything above
# Idempotent: only packages that are not installed yet are fetched.
set -euo pipefail

group=${1:-all}

build=(
  cmake g++ make pkg-config ccache
  libstb-dev libpng-dev zlib1g-dev libcairo2-dev libx11-dev
  fonts-roboto-unhinted
  libsndfile1-dev libcli11-dev nlohmann-json3-dev help2man
  lv2-dev
)
test=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils libxfixes-dev
  clang libclang-rt-14-dev clang-tidy
  liblilv-dev lilv-utils lv2file sordi jalv jackd2 ardour libsuil-0-0
  juce-modules-source juce-modules-source-data libfreetype-dev libjpeg-dev zam-plugins
  qtractor libjack-jackd2-dev
  g++-aarch64-linux-gnu qemu-user
)
package=(dpkg-dev lintian)
bench=(python3 calf-plugins x42-plugins lsp-plugins-lv2 sox)

case $group in
  build | demo) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}" "${package[@]}") ;;
  bench | all) packages=("${build[@]}" "${test[@]}" "${package[@]}" "${bench[@]}") ;;
  *) echo "install-deps: unknown group '$group' (build, demo, package, test, bench or all)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps ($group): everything is installed"
  exit 0
fi

echo "install-deps ($group): installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
