#!/usr/bin/env bash
# Install the Debian packages KESTREL builds, tests and draws with.
# Idempotent: when every package is there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake g++ gfortran
  libncarg-dev libncarg-bin
  libcairo2-dev libx11-dev libxext-dev libfontconfig-dev libfreetype-dev
  libpng-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  ghostscript
  libnetcdf-dev netcdf-bin libeccodes-dev libeccodes-tools libncarg-data
  python3-matplotlib time  # bench/: the matplotlib comparison, peak memory
  clang libclang-rt-14-dev
  mandoc groff
  libqpdf-dev qpdf poppler-utils libxml2-utils parallel
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
