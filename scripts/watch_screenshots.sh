#!/usr/bin/env bash
# The watching windows on a real display: the desktop app under Xvfb with a window manager
# (openbox) on the bundled world, one organism watched, the net, EEG and plots windows opened from
# the menus, a few thousand moments of fast forward; then one PNG of each window, of the EEG in
# both its displays, of the plots with the pointer on them, and of the whole screen (watch-*.png).
# The pictures are taken through Qt's screen grab: xwd reads the windows that openbox frames as
# black here.
#   scripts/watch_screenshots.sh OUTDIR BUILD_DIR
# Needs xvfb, xauth, openbox, xdotool and x11-utils (xwininfo); BUILD_DIR is built with the app.
# XVFB_FIRST_DISPLAY is the first display number tried (default: xvfb-run's).
set -euo pipefail
source "$(dirname "$0")/appscreens.sh"
# The world's first organism is watched: "W" after its genome.
perl -0pi -e 's/#\r/W\r/' "$base/world.wld"
cmake --build "$2" -j3 --target orvel-xshot >/dev/null
export ORVEL_APP="$app" ORVEL_BASE="$base" ORVEL_OUT="$out" ORVEL_XSHOT="$(cd "$2" && pwd)/tools/orvel-xshot"
xvfb-run -a ${XVFB_FIRST_DISPLAY:+-n "$XVFB_FIRST_DISPLAY"} -s "-screen 0 1280x800x24" bash -c '
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
QT_QPA_PLATFORM=xcb "$ORVEL_APP" "$ORVEL_BASE" >/dev/null 2>&1 &
app=$!
trap "kill $app $wm 2>/dev/null || true" EXIT
xdotool search --sync --name "^orvel$" >/dev/null
sleep 2
# Commands through the menus of the frame, which the keyboard reaches wherever the tool bar lies.
press() {
  local keys
  case "$1" in
    stop) keys="alt+r s" ;;
    fastforward) keys="alt+r f" ;;
    net) keys="alt+w n" ;;
    eeg) keys="alt+w e" ;;
    plots) keys="alt+w l" ;;
  esac
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^orvel$" | head -1)" key --delay 150 $keys
  sleep 0.5
}
# The shown window whose title matches and that starts left of (or right of) the screen'"'"'s middle.
window() {
  local id x
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    x=$(xwininfo -id "$id" | awk '"'"'/Absolute upper-left X/ { print $4 }'"'"')
    if [[ ($2 == left && $x -lt 640) || ($2 == right && $x -ge 640) ]]; then echo "$id"; return; fi
  done
}
shot() {
  local id
  for try in 1 2 3 4 5 6 7 8 9 10; do id=$(window "$1" "$2") && [[ -n "$id" ]] && break; sleep 0.5; done
  [[ -n "$id" ]] || { echo "no window $1 on the $2" >&2; exit 1; }
  sleep 0.7
  "$ORVEL_XSHOT" "$ORVEL_OUT/$3.png" "$id" 2>/dev/null
  echo "wrote $ORVEL_OUT/$3.png"
}
# The windows of the start may still be settling: the first button is clicked until it works.
net="^(NEW ORGANISM|NET|Neuron Number: [0-9]+|BRAIN DEATH|No Brain)$"
eegtitle="^(EEG|Neuron Number: [0-9]+|BRAIN DEATH|No Brain)$"
for try in 1 2 3 4 5; do
  press net
  [[ -n "$(window "$net" right)" ]] && break
done
press eeg
press plots
# Neurons 2, 6, 41, 42 and 61 (all present in the watched brain) marked for the EEG in colours of
# their own, then neuron 1 watched.
netwin=$(window "$net" right)
for at in "35 20" "95 20" "245 30" "260 30" "170 40" "20 20"; do
  xdotool mousemove --window "$netwin" $at click 1
  sleep 0.2
done
press fastforward
sleep 3
press stop
shot "$net" right watch-net
shot "$eegtitle" left watch-eeg-traces
shot "^Plots$" left watch-plots
# A left click in the EEG switches it to the bars.
xdotool mousemove --window "$(window "$eegtitle" left)" 300 60 click 1
shot "$eegtitle" left watch-eeg-bars
# Hovering over the population plot shows the figures of a moment.
plots=$(window "^Plots$" left)
xdotool mousemove --window "$plots" 200 160
shot "^Plots$" left watch-plots-hover
# The whole screen: the watching windows over the close-up and world windows.
"$ORVEL_XSHOT" "$ORVEL_OUT/watch-screen.png" 2>/dev/null
echo "wrote $ORVEL_OUT/watch-screen.png"
'
