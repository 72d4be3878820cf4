#!/usr/bin/env bash
# Opens the watching windows (net, EEG, plots) of the desktop app under a window manager (Xvfb and
# openbox) RUNS times, each on a fresh display, and checks after each opening that every window but
# the frame lies in its half of the 1280x800 screen, between the tool bar and the status bar. A window manager frames a window in steps, so a window placed
# by a frame read halfway comes out too wide or too high now and then: many runs find it.
#   scripts/check_placement.sh RUNS BUILD_DIR [OUTDIR]
# Prints the windows of each failing run, and keeps a screenshot of it in OUTDIR when one is
# named; exits 1 when a run failed. DISPLAYS, a list of display numbers, names the X
# displays to take in turn (default: free ones the server picks).
set -uo pipefail
runs=$1 build=$(cd "$2" && pwd)
cd "$(dirname "$0")/.."
cmake --build "$build" -j3 --target orvel orvel-xshot >/dev/null || exit 1
app=$build/src/app/orvel xshot=$build/tools/orvel-xshot
work=$(mktemp -d "/tmp/check-placement-$$-XXXX")
out=${3:-}
[[ -n $out ]] && mkdir -p "$out"
read -ra displays <<<"${DISPLAYS:-}"
pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; pids=(); }
trap 'stop; rm -rf "$work"' EXIT

# The windows shown on the display: title, x, y, width and height of each client area.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf '%s|' "$(xdotool getwindowname "$id")"
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x "|" y "|" w "|" h }'
  done
}

# The windows (but the frame) outside the rows of the close-up window or wider than it: each
# stands in the rows between the tool bar and the status bar, in half the screen.
within_close_up_rows='
  { line[NR] = $0; title[NR] = $1; x[NR] = $2; y[NR] = $3; w[NR] = $4; h[NR] = $5 }
  $1 == "Close-Up" { top = $3; bottom = $3 + $5; width = $4 }
  END {
    for (i = 1; i <= NR; i++)
      if (title[i] != "orvel" && (w[i] > width || y[i] < top || y[i] + h[i] > bottom || x[i] + w[i] > 1280)) print line[i]
  }'
failed=0
for run in $(seq "$runs"); do
  base=$work/base-$run
  cp -R data/. "$base" && cp "$base/protectd/default.opt" "$base/protectd/bugs.opt"
  perl -0pi -e 's/#\r/W\r/' "$base/world.wld"  # the first organism is watched
  if ((${#displays[@]})); then
    n=${displays[$(((run - 1) % ${#displays[@]}))]}
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
    pids+=($!)
    export DISPLAY=:$n
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  else
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
    export DISPLAY=:$(head -1 "$work/display")
    rm -f "$work/display"
  fi
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  QT_QPA_PLATFORM=xcb "$app" "$base" >/dev/null 2>&1 &
  pids+=($!)
  xdotool search --sync --name "^orvel$" >/dev/null
  sleep 2
  # Each window is looked at once it is opened: a later one places the earlier ones again.
  expected=3 bad=
  for key in n e l; do
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^orvel$" | head -1)" key --delay 150 alt+w "$key"
    expected=$((expected + 1))
    sleep 1.5
    shown=$(windows)
    bad=$(awk -F'|' "$within_close_up_rows" <<<"$shown")
    [[ -z $bad && $(grep -c . <<<"$shown") -lt $expected ]] && bad="window $expected is missing"
    [[ -n $bad ]] && break
  done
  if [[ -n $bad ]]; then
    failed=$((failed + 1))
    [[ -n $out ]] && "$xshot" "$out/placement-$run.png" 2>/dev/null
    echo "run $run on $DISPLAY, after alt+w $key: $bad"
    echo "$shown" | sed 's/^/  /'
  fi
  stop
  rm -rf "$base"
done
echo "$failed of $runs runs placed a window wrong"
((failed == 0))
