#!/usr/bin/env bash
# Screenshots of the desktop app on a real X display under a window manager (Xvfb and openbox):
# the whole screen in play with an organism watched (the tool bar uncovered, both display
# windows), the world window zoomed in with the wheel, each display window alone, and the Run
# menu's speed of play.
#   tests/display/screens.sh APP XSHOT DATA_DIR OUTDIR
# APP is orvel-displaytest, XSHOT orvel-xshot. Exits 77, skipped, when Xvfb, xdotool or openbox
# is missing.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

app=$1 xshot=$2 data=$3 out=$4
for tool in Xvfb xdotool openbox xprop; do
  command -v "$tool" >/dev/null || { echo "display screenshots skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT

# Writes OUTDIR/$1: the screen, or the X window $2.
shot() {
  local file=$1
  shift
  "$xshot" "$out/$file" "$@" 2>/dev/null && echo "wrote $out/$file"
}

start_display openbox
# Play stays play (line 13), so that the windows are drawn while time runs.
start_app "$app" "$data" screens 13 - || { echo "the app did not start" >&2; exit 1; }
read -r x y < <(awk '$2 == "organism" { print $3, $4 }' "$probe")
# A right double click selects the organism nearest the cell and centres the close-up on it.
xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 3
click 505
sleep 3
shot display-play.png
click 504
sleep 0.5
xdotool mousemove "$x" "$y" click 4 sleep 0.3 click 4
sleep 1
shot display-zoomed.png
shot display-world.png "$(window_id world)"
shot display-closeup.png "$(window_id closeup)"
# The Run menu opened from the keyboard, down to the speed of play.
xdotool key alt+r
sleep 0.5
xdotool key Up Right
sleep 0.5
shot display-run-menu.png
