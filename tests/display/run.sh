#!/usr/bin/env bash
# The desktop app on a real X display (Xvfb), without a window manager and under openbox, driven by
# xdotool while time runs: how soon a click on stop and a key press take effect and how soon a
# window uncovered on the screen is drawn again, in play and in fast forward; and that an untouched
# running app ticks its exchange timer. Each figure is the median of a few tries, from just before
# xdotool is started to the app's probe line of the visible reaction.
#   tests/display/run.sh APP XSHOT DATA_DIR REPORT_DIR
# APP is orvel-displaytest, XSHOT orvel-xshot. Writes REPORT_DIR/figures.txt (and screenshots when
# something fails). Exits 77, skipped, when Xvfb, xdotool or openbox is missing. ONLY_WM=none or
# ONLY_WM=openbox runs one half.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

app=$1 xshot=$2 data=$3 report=$4
readonly STOP_LIMIT_MS=100 KEY_LIMIT_MS=100 REPAINT_LIMIT_MS=200
readonly TRIES=5 EXCHANGE_PERIOD_MS=1000 UNTOUCHED_S=4.5 LEAST_TICKS=3

for tool in Xvfb xdotool openbox xmessage xprop; do
  command -v "$tool" >/dev/null || { echo "display suite skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$report"
rm -f "$report"/failure-*.png "$report"/probe-*.log
figures="$report/figures.txt"
: >"$figures"
work=$(mktemp -d)
pids=()
wm_pid=
failures=0

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

fail() {
  echo "FAIL ($wm): $*"
  failures=$((failures + 1))
  "$xshot" "$report/failure-$wm-$failures.png" 2>/dev/null
  cp "$probe" "$report/probe-$wm.log"
}

# Milliseconds from an action ($2, a command) to the probe line matching $1; "-" when none came.
latency() {
  local condition=$1 t0 t
  shift
  t0=$(now_us)
  "$@"
  t=$(wait_line "$condition" "$t0" 5)
  if [[ -z $t ]]; then echo "-"; else echo $(((t - t0) / 1000)); fi
}

# $TRIES tries of: get into mode button $1, let it run, do $3.. and wait for $2. Each latency is
# added to `tries`; one without a reaction sets `lost`.
measure() {
  local mode=$1 condition=$2 v
  shift 2
  for ((i = 0; i < TRIES; i++)); do
    click "$mode"
    sleep 0.6
    v=$(latency "$condition" "$@")
    [[ $v == - ]] && { lost=1; return; }
    tries+=("$v")
  done
}

uncover() { xdotool windowunmap --sync "$cover"; }

# Uncovering part of the world window: the window system asks it to show that part again, which
# it does from its backing store as soon as it handles the request.
measure_repaint() {
  local mode=$1 v x y
  x=$(($(probe_word worldwin 3) + 400))
  y=$(($(probe_word worldwin 4) + 400))
  xdotool windowmove --sync "$cover" $x $y windowsize --sync "$cover" 200 150
  for ((i = 0; i < TRIES; i++)); do
    click "$mode"
    xdotool windowmap --sync "$cover"
    xdotool windowmove --sync "$cover" $x $y windowraise "$cover"
    sleep 0.6
    v=$(latency '$2 == "expose" && $3 == "world"' uncover)
    [[ $v == - ]] && { lost=1; return; }
    tries+=("$v")
  done
}

# The display windows, window-manager frames included, lie in the frame's free area: they cover
# neither its tool bar nor its status bar. Under a window manager, after all the clicks on the
# tool bar, they are still stacked above the frame.
check_windows() {
  local top bottom y h
  top=$(probe_word freearea 4)
  bottom=$((top + $(probe_word freearea 6)))
  for name in world closeup; do
    read -r y h < <(xwininfo -frame -id "$(window_id "$name")" |
      awk '/Absolute upper-left Y/ { y = $4 } /Height/ { h = $2 } END { print y, h }')
    if ((y < top || y + h > bottom)); then fail "the $name window (rows $y to $((y + h))) leaves rows $top to $bottom"
    else echo "ok ($wm): the $name window keeps to the rows $top to $bottom"; fi
  done
  [[ $wm == none ]] && return
  local rank=0 frame_rank=-1 lowest=999
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    ((w == $(window_id frame))) && frame_rank=$rank
    ((w == $(window_id world) || w == $(window_id closeup))) && ((rank < lowest)) && lowest=$rank
    rank=$((rank + 1))
  done
  if ((frame_rank < 0 || lowest < frame_rank)); then fail "a display window is stacked below the frame"
  else echo "ok ($wm): the display windows are stacked above the frame"; fi
}

# Runs a measurement ($3..) and checks the median of its tries against $2 ms. A machine busy with
# other work can hold the app back for a moment: a median over the limit gets a second round of
# tries, and the median of both rounds counts. A try without any reaction fails at once.
check() {
  local name=$1 limit=$2 value
  shift 2
  tries=() lost=
  "$@"
  if [[ -z $lost ]] && (($(median "${tries[@]}") > limit)); then
    echo "again ($wm): $name, tries ${tries[*]} ms"
    "$@"
  fi
  if [[ -n $lost ]]; then value=-; else value=$(median "${tries[@]}"); fi
  echo "$wm $name $value" >>"$figures"
  if [[ $value == - ]]; then fail "$name: no reaction"
  elif ((value > limit)); then fail "$name: $value ms, more than $limit ms (tries ${tries[*]})"
  else echo "ok ($wm): $name $value ms"; fi
}

run_suite() {
  wm=$1
  start_display "$wm"
  # The bundled data with the exchange timer on (line 4) and play kept as play (line 13).
  if ! ORVEL_EXCHANGE_PERIOD_MS=$EXCHANGE_PERIOD_MS start_app "$app" "$data" "$wm" 4 E 13 -; then
    fail "the app did not start"
    cat "$work/app-$wm.log"
    kill "$app_pid" ${wm_pid:-} "$xvfb_pid" 2>/dev/null
    wm_pid=
    return
  fi

  # Left alone in fast forward, the app ticks its exchange timer once a period.
  local t0 ticks
  t0=$(now_us)
  click 507
  sleep "$UNTOUCHED_S"
  ticks=$(awk -v after="$t0" '$1 > after && $2 == "timer3"' "$probe" | wc -l)
  echo "$wm exchange_ticks_in_${UNTOUCHED_S}s $ticks" >>"$figures"
  if ((ticks < LEAST_TICKS)); then fail "exchange timer ticked $ticks times in $UNTOUCHED_S s"
  else echo "ok ($wm): exchange timer ticked $ticks times in $UNTOUCHED_S s"; fi

  check stop_in_play_ms $STOP_LIMIT_MS measure 505 '$2 == "label" && $3 == "Stopped..."' click 504
  check stop_in_ffwd_ms $STOP_LIMIT_MS measure 507 '$2 == "label" && $3 == "Stopped..."' click 504
  check key_in_play_ms $KEY_LIMIT_MS measure 505 '$2 == "label" && $3 == "Paused..."' xdotool key space
  check key_in_ffwd_ms $KEY_LIMIT_MS measure 507 '$2 == "label" && $3 == "Paused..."' xdotool key space

  xmessage cover >"$work/cover-$wm.log" 2>&1 &
  local cover_pid=$!
  pids+=($cover_pid)
  cover=$(xdotool search --sync --classname "^xmessage$" | head -1)
  check repaint_in_play_ms $REPAINT_LIMIT_MS measure_repaint 505
  check repaint_in_ffwd_ms $REPAINT_LIMIT_MS measure_repaint 507
  check_windows

  # The next suite gets a display of its own.
  kill "$app_pid" "$cover_pid" ${wm_pid:-} "$xvfb_pid" 2>/dev/null
  wait "$app_pid" "$cover_pid" ${wm_pid:-} "$xvfb_pid" 2>/dev/null
  wm_pid=
}

[[ ${ONLY_WM:-none} == none ]] && run_suite none
[[ ${ONLY_WM:-openbox} == openbox ]] && run_suite openbox
cat "$figures"
((failures == 0))
