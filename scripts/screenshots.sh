#!/bin/sh
# Renders the main window with the bundled world at each world-window scale, and the close-up in
# each of its drawings, to PNG files for review, without a display; then the Bug Lab, the
# watching windows (net, EEG, plots), the app in play and the dialogs on Xvfb.
#   scripts/screenshots.sh [OUTDIR]     (default: screenshots/ in the current directory)
# BUILD_DIR chooses the build directory (default: build-gui in the repository).
set -eu
out="${1:-screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-gui}"
cmake -S . -B "$build" -DORVEL_BUILD_GUI=ON -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target orvel-screenshots >/dev/null
# A copy of the base directory: the windows may write their options and logs into it.
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
cp -R data/. "$base"
QT_QPA_PLATFORM=offscreen "$(cd "$build" && pwd)/tools/orvel-screenshots" "$base" "$out"
# The Bug Lab at a few decoder states, on a real display with a window manager.
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null && command -v xdotool >/dev/null &&
  command -v xwd >/dev/null && command -v xwdtopnm >/dev/null && command -v xwininfo >/dev/null; then
  scripts/lab_screenshots.sh "$out" "$build"
  scripts/watch_screenshots.sh "$out" "$build"
else
  echo "Bug Lab and watching screenshots skipped: they need xvfb, xauth, openbox, xdotool, x11-apps, x11-utils and netpbm" >&2
fi
# The app in play on a real display with a window manager: the whole screen, each display window,
# the world window zoomed in and the Run menu's speed of play.
cmake --build "$build" -j4 --target orvel-displaytest orvel-xshot >/dev/null
status=0
bash tests/display/screens.sh "$(cd "$build" && pwd)/tests/display/orvel-displaytest" \
  "$(cd "$build" && pwd)/tools/orvel-xshot" data "$out" || status=$?
if [ "$status" -eq 77 ]; then
  echo "display screenshots skipped: they need xvfb, openbox and xdotool" >&2
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
# Every dialog of the main window and the status window, on a real display with a window manager,
# as the dialog tour opens them from their buttons and menu entries.
cmake --build "$build" -j4 --target orvel-dialogtour >/dev/null
status=0
bash tests/xdialogs/run.sh "$(cd "$build" && pwd)/tests/xdialogs/orvel-dialogtour" data "$out" || status=$?
if [ "$status" -eq 77 ]; then
  echo "dialog screenshots skipped: they need xvfb, openbox and xdotool" >&2
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
