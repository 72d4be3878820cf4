#!/usr/bin/env bash
# The Bug Lab on a real display: the desktop app under Xvfb with a window manager (openbox), driven
# by xdotool through a few decoder states, one PNG of the dialog for each.
#   scripts/lab_screenshots.sh OUTDIR BUILD_DIR
# Needs xvfb, xauth, openbox, xdotool, x11-apps (xwd) and netpbm; BUILD_DIR is built with the app.
set -euo pipefail
source "$(dirname "$0")/appscreens.sh"
# A Bug Lab genome of a bundled organism.
cp "$base/protectd/org1.ini" "$base/bug_lab.gnm"
export ORVEL_APP="$app" ORVEL_BASE="$base" ORVEL_OUT="$out"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
set -euo pipefail
openbox >/dev/null 2>&1 &
"$ORVEL_APP" "$ORVEL_BASE" >/dev/null 2>&1 &
app=$!
trap "kill $app 2>/dev/null || true" EXIT
xdotool search --sync --name "^orvel$" >/dev/null
sleep 2
# The window whose title matches, once it is shown.
find() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1; }
shot() {
  sleep 0.7
  xwd -silent -id "$(find "$1")" | xwdtopnm 2>/dev/null | pnmtopng >"$ORVEL_OUT/$2.png"
  echo "wrote $ORVEL_OUT/$2.png"
}
# File > Bug Lab, from the keyboard, so that no coordinate of the bars matters. The windows of
# the start may still be settling: ask until the lab opens.
main=$(xdotool search --onlyvisible --name "^orvel$" | head -1)
lab=
for try in 1 2 3 4 5; do
  xdotool windowactivate --sync "$main" key alt+f
  sleep 0.5
  xdotool key b
  lab=$(timeout 3 xdotool search --sync --onlyvisible --name "^BUG LAB$" | head -1) && break
  xdotool key Escape
done
[[ -n "$lab" ]] || { echo "the Bug Lab did not open" >&2; exit 1; }
shot "^BUG LAB$" lab-opening
# "Bug Lab" continues the old genome: the listing and the body show it, the hints stand at 9/0.
# The buttons share the bottom row evenly; "Bug Lab" is the third of nine.
eval "$(xdotool getwindowgeometry --shell "$lab")"
xdotool mousemove --window "$lab" $((WIDTH * 5 / 18)) $((HEIGHT - 23)) click 1
find "^OLD BUG LAB GENOME$" >/dev/null && xdotool key Return
shot "^OLD BUG LAB GENOME$" lab-gene-start
xdotool type --delay 150 1
shot "^Mode 1, Sub-mode 0$" lab-skeletal
xdotool type --delay 150 49
shot "^GENE COMPLETED$" lab-gene-completed
xdotool key Return
# A general-neuron gene at its axon type, with "Try" ticked.
xdotool type --delay 150 9761
xdotool key alt+t
shot "^Mode 7, Sub-mode 19$" lab-axon-type
xdotool key Escape
'
