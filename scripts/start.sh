#!/usr/bin/env bash
# Installs what is missing, builds orvel and orvel-sim, and starts the desktop app on the user's own
# base directory, which the app fills from the bundled data/ on its first start; without a display
# it runs the bundled world headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_BUILD_GUI=ON -DORVEL_BUILD_TESTS=OFF \
  -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orvel orvel-sim
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/src/app/orvel "${XDG_DATA_HOME:-$HOME/.local/share}/orvel"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the bundled world headless with orvel-sim instead." >&2
# The bundled options and world, applied as the app's start-up applies them: the app's own world.
exec build/cli/orvel-sim run --options data/protectd/default.opt --world data/world.wld --moments 2000 \
  --stats-every 200
