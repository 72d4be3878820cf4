#!/usr/bin/env bash
# Installs what building and testing orvel needs on Debian 12; quiet when all is present.
# ORVEL_DEPS=core skips the desktop app's and the fuzzers' packages.
set -euo pipefail
packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libssl-dev)
if [[ "${ORVEL_DEPS:-all}" != core ]]; then
  packages+=(qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libssl3 fonts-dejavu-core netbase)
  packages+=(clang libclang-rt-14-dev)
  # The real-display tests: an X server, a window manager and input from outside.
  packages+=(xvfb xauth xdotool openbox x11-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
