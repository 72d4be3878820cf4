#!/bin/sh
# Renders the main window with the bundled world at each world-window scale, and the close-up in
# each of its drawings, to PNG files for review. Needs no display.
#   scripts/screenshots.sh [OUTDIR]     (default: screenshots/)
# BUILD_DIR chooses the build directory (default: build-gui).
set -eu
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
build="${BUILD_DIR:-build-gui}"
cmake -S . -B "$build" -DORVEL_BUILD_GUI=ON -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target orvel-screenshots >/dev/null
# A copy of the base directory: the windows may write their options and logs into it.
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
cp -R data/. "$base"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
program="$(cd "$build" && pwd)/tools/orvel-screenshots"
# The options name their files relative to the base directory.
cd "$base"
QT_QPA_PLATFORM=offscreen "$program" "$base" "$out"
