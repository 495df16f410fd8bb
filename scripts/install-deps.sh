#!/usr/bin/env bash
# Installs the Debian packages that condotto needs to build, test and run,
# and stays quiet when they are all present.
#   scripts/install-deps.sh          install what is missing
#   scripts/install-deps.sh --list   print the packages, one a line
set -euo pipefail

packages=(
  # compiler and build tools
  build-essential cmake ninja-build pkgconf
  # the window: Qt 6 Widgets and Charts (Charts needs the OpenGL development
  # files), SVG and PDF pictures, the translation tools
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # Qt's own texts (file dialogs, message boxes) in Italian, read at run time
  qt6-translations-l10n
  # core libraries: command line, input sets
  libcli11-dev nlohmann-json3-dev
  # the power kernels at every vector width, written once (Highway)
  libhwy-dev
  # the optimiser's derivative-free methods (NLopt's C++ interface)
  libnlopt-cxx-dev
  # the amplitude spectra of traces (KISS FFT, its header-only double template)
  libkissfft-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the Python module for Debian's own /usr/bin/python3, and its sweeps on Dask
  python3 python3-dev pybind11-dev python3-numpy python3-pandas python3-distributed
  # a result as an xarray Dataset and its NetCDF-4 file (Result.to_xarray, to_netcdf)
  python3-xarray python3-netcdf4
  # the screenshots under a virtual display, peak memory of a run
  xvfb xauth time
  # the duct animation as an MP4 video (condotto-export --animazione OUT.mp4,
  # found at run time; its test is skipped without it)
  ffmpeg
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installo i pacchetti mancanti: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Servono i permessi di root (o sudo) per installare: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
