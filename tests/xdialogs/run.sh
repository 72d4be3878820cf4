#!/usr/bin/env bash
# The dialogs of the main window on a real X display (Xvfb) under a window manager (openbox),
# driven by xdotool: each opened from its tool-bar button and from its menu entry, its fields
# filled from the records, Cancel (Escape) leaving the record as it was and OK (Return) keeping
# what was typed, as reopening shows; the status window opened and closed from both. A screenshot
# of each dialog and of the status window is kept.
#   tests/xdialogs/run.sh TOUR DATA_DIR SHOT_DIR
# TOUR is orvel-dialogtour. Exits 77, skipped, when Xvfb, xdotool or openbox is missing.
set -uo pipefail

tour=$1 data=$2 shots=$3
for tool in Xvfb xdotool openbox xprop; do
  command -v "$tool" >/dev/null || { echo "dialog tour skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
work=$(mktemp -d)
pids=()
failures=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [[ -n ${KEEP_WORK:-} ]] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../display/xserver.sh"
start_display openbox

cp -R "$data/." "$work/base"
# The open dialog's OK reads the genome it names: it is there.
cp "$work/base/protectd/org1.ini" "$work/base/bugs.gnm"
probe=$work/probe.log
: >"$probe"
QT_QPA_PLATFORM=xcb "$tour" "$work/base" "$probe" "$work" >"$work/tour.log" 2>&1 &
pids+=($!)

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to 10 s for a probe line, after line $2, matching the extended regular expression $1;
# prints its number.
wait_line() {
  local pattern=$1 after=$2 n
  for _ in $(seq 200); do
    n=$(awk -v after="$after" -v pattern="$pattern" 'NR > after && $0 ~ pattern { print NR; exit }' "$probe")
    [[ -n $n ]] && { echo "$n"; return 0; }
    sleep 0.05
  done
  return 1
}
lines() { wc -l <"$probe"; }

# The start-up box about the missing custom options, then the app.
if n=$(wait_line '^show .*bugs\.opt$' 0); then
  wait_line '^shot ' "$n" >/dev/null
  xdotool key Return
fi
wait_line '^ready$' 0 >/dev/null || { fail "the app did not start"; cat "$work/tour.log"; exit 1; }
button_at() { awk -v id="$1" '$1 == "button" && $2 == id { print $3, $4 }' "$probe" | tail -1; }
frame=$(awk '$1 == "frame" { print $2 }' "$probe" | tail -1)

# Brings window $1 in front and gives it the keyboard, as a user does by clicking it: the frame's
# bars are then whole and its menu bar answers keys.
front() {
  xdotool windowactivate "$1" 2>/dev/null
  sleep 0.3
}

# Clicks at $1 $2 in the window titled $3, brought in front first.
click_in() {
  front "$(xdotool search --name "^$3\$" | tail -1)"
  xdotool mousemove "$1" "$2" click 1
}

# Opens a window by `how` (button ID, or keys) and waits until it shows titled $2; on success sets
# `shown` to its probe line and, for a dialog, `shot` to its screenshot's number.
open() {
  local how=$1 title=$2 from
  from=$(lines)
  front "$frame"
  if [[ $how == button:* ]]; then
    read -r x y <<<"$(button_at "${how#button:}")"
    xdotool mousemove "$x" "$y" click 1
  else
    for key in $how; do xdotool key "$key"; sleep 0.15; done
  fi
  shown=$(wait_line "^show $title\$" "$from") || { fail "$title did not open by $how"; return 1; }
  shot=
  if n=$(wait_line '^shot ' "$shown"); then shot=$(awk -v n="$n" 'NR == n { print $2 }' "$probe"); fi
  return 0
}

# Closes the dialog titled $2 with key $1 and waits until it has gone.
close() {
  local from
  from=$(lines)
  xdotool key "$1"
  wait_line "^hide $2\$" "$from" >/dev/null || fail "$2 did not close with $1"
}

# The text of edit $1 (and its centre with `edit_at`) of the dialog shown at line $shown.
edit_text() { awk -v s="$shown" -v n="$1" 'NR > s && $1 == "edit" && $2 == n { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print; exit }' "$probe"; }
edit_at() { awk -v s="$shown" -v n="$1" 'NR > s && $1 == "edit" && $2 == n { print $3, $4; exit }' "$probe"; }
# The check box labelled $1: its state, or its centre.
check_word() {
  awk -v s="$shown" -v l="$1" -v words="$2" 'NR > s && $1 == "check" {
      lab = $0; for (i = 0; i < 5; i++) sub(/^[^ ]+ /, "", lab)
      if (lab == l) { print (words == "state" ? $5 : $3 " " $4); exit } }' "$probe"
}
check_state() { check_word "$1" state; }
check_at() { check_word "$1" centre; }

expect_edit() {
  local got
  got=$(edit_text "$1")
  [[ $got == "$2" ]] || fail "$3: edit $1 shows '$got', not '$2'"
}

type_into() {
  read -r x y <<<"$(edit_at "$1")"
  click_in "$x" "$y" "$title"
  xdotool key ctrl+a
  xdotool type --delay 15 "$2"
}

keep_shot() { [[ -n $shot ]] && cp "$work/shot-$shot.png" "$shots/$1.png"; }

# --- a dialog with an edit: Cancel forgets what was typed, OK keeps it ---
# tour_edits NAME TITLE BUTTON MENU_KEYS EDIT EXPECTED NEW
tour_edits() {
  local name=$1 title=$2 button=$3 keys=$4 edit=$5 expected=$6 new=$7
  open "button:$button" "$title" || return
  keep_shot "dialog-$name"
  expect_edit "$edit" "$expected" "$title from its button"
  type_into "$edit" 12
  close Escape "$title"
  open "$keys" "$title" || return
  expect_edit "$edit" "$expected" "$title after Cancel, from its menu entry"
  type_into "$edit" "$new"
  close Return "$title"
  open "button:$button" "$title" || return
  expect_edit "$edit" "$new" "$title after OK"
  close Escape "$title"
}

# The environment: the target population; the display: a check box; save and open: their edits.
tour_edits environment "Environment Options" 501 "alt+s e" 3 40 77
tour_edits save "Save genetic information to disk" 515 "ctrl+s" 0 1000 500
tour_edits open "Obtain genetic information from disk" 517 "alt+f o" 0 20 9

open button:503 "DISPLAY OPTIONS" && {
  keep_shot dialog-display
  [[ $(check_state "Sprint Lines") == 1 ]] || fail "Sprint Lines is not checked as the options say"
  read -r x y <<<"$(check_at "Sprint Lines")"
  click_in "$x" "$y" "DISPLAY OPTIONS"
  close Escape "DISPLAY OPTIONS"
  open "alt+s d" "DISPLAY OPTIONS" && {
    [[ $(check_state "Sprint Lines") == 1 ]] || fail "Cancel changed Sprint Lines"
    read -r x y <<<"$(check_at "Sprint Lines")"
    click_in "$x" "$y" "DISPLAY OPTIONS"
    close Return "DISPLAY OPTIONS"
  }
  open button:503 "DISPLAY OPTIONS" && {
    [[ $(check_state "Sprint Lines") == 0 ]] || fail "OK did not keep Sprint Lines off"
    close Escape "DISPLAY OPTIONS"
  }
}

# Boxes and the other dialogs: they open both ways.
open button:525 HELP && { keep_shot box-help; close Return HELP; }
open F1 HELP && close Return HELP
open "alt+h h" HELP && close Return HELP
open "alt+h a" ABOUT && { keep_shot box-about; close Return ABOUT; }
open button:532 "INTERNET CONNECTION" && { keep_shot dialog-internet; close Escape "INTERNET CONNECTION"; }
open "alt+s i" "INTERNET CONNECTION" && close Escape "INTERNET CONNECTION"

# The status window, of an organism selected with a right double click in the world window:
# its button and its menu entry open it and close it again.
world=$(xdotool search --name 'world\.wld$' | head -1)
read -r ox oy <<<"$(awk '$1 == "organism" { print $2, $3 }' "$probe")"
if [[ -n $world && -n $ox ]]; then
  front "$world"
  xdotool mousemove "$ox" "$oy" click --repeat 2 --delay 80 3
  sleep 0.3
fi
status="Status of Selected Organism"
# Closes the status window by `how`, as `open` opens it.
close_status() {
  local from
  from=$(lines)
  front "$frame"
  if [[ $1 == button ]]; then
    read -r x y <<<"$(button_at 527)"
    xdotool mousemove "$x" "$y" click 1
  else
    xdotool key alt+w; sleep 0.15; xdotool key s
  fi
  wait_line "^hide " "$from" >/dev/null || fail "the status window did not close by its $1"
}
open button:527 "$status" && { keep_shot window-status; close_status button; }
open "alt+w s" "$status" && close_status menu

echo "dialog tour: $failures failures; screenshots in $shots"
((failures == 0))
