#!/usr/bin/env bash
# Install the Debian packages KESTREL needs (as root; apt-get).
#
#   scripts/install-deps.sh          what building and running the programs need
#   scripts/install-deps.sh --test   that, and what the tests, benchmarks,
#                                    fuzzing and the pictures of docs/ need
#
# Idempotent: when every package is there it only checks and returns.
set -euo pipefail

# Building kestrel, kestrel-rec and kestrel-pages, and running them: NCAR
# Graphics (static libraries, whose GKS drivers reference X11 and cairo, and
# the fonts and colour tables it reads at run time), the netCDF and ecCodes
# libraries of the converters, libqpdf for PDF pages; med lists the frames
# of a metafile for scripts/examples.sh.
program_packages=(
  build-essential cmake g++ gfortran
  libncarg-dev libncarg-bin libncarg-data
  libcairo2-dev libx11-dev libxext-dev libfontconfig-dev libfreetype-dev
  libpng-dev zlib1g-dev
  libnetcdf-dev libeccodes-dev libqpdf-dev libudunits2-dev
)

# The tests and the tools that check output the way its readers do.
test_packages=(
  libgtest-dev libbenchmark-dev
  ghostscript qpdf poppler-utils libxml2-utils  # PostScript, PDF, SVG readers
  netcdf-bin libeccodes-tools                    # the converters' test files
  mandoc groff                                   # the manual pages' lint
  clang libclang-rt-14-dev                       # libFuzzer for the record reader
  python3 python3-matplotlib time parallel       # fuzzing, bench/, pictures
  slurm-wlm munge                                # tests/slurm/: a one-node cluster
  gcovr                                          # scripts/coverage.sh
)

case ${1:-} in
  "") packages=("${program_packages[@]}") ;;
  --test) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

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
