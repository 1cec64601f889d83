#!/usr/bin/env bash
# Installs the Debian packages VELM needs to build, test and run its demo.
# Idempotent: only packages that are not installed yet are fetched.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev libpng-dev libcairo2-dev libx11-dev
  fonts-roboto-unhinted
  libsndfile1-dev libcli11-dev nlohmann-json3-dev help2man
  python3
  xvfb xdotool imagemagick x11-utils libxfixes-dev
  clang libclang-rt-14-dev clang-tidy ccache
  lv2-dev liblilv-dev lilv-utils lv2file sordi jalv jackd2 ardour libsuil-0-0 calf-plugins
  g++-aarch64-linux-gnu qemu-user
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
