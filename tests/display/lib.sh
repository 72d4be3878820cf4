# What the real-display scripts share: a display of their own, the app on it, and its probe log.
# Sourced by run.sh and screens.sh, which set `work` (a scratch folder) and `pids` (an array of
# the processes to end) before they call anything here.
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"

now_us() { local t=${EPOCHREALTIME/./}; echo "${t#0}"; }

# The time of the first probe line after $2 (microseconds) whose words after the time match the
# awk condition $1, waiting up to $3 seconds; empty when none came.
wait_line() {
  local condition=$1 after=$2 limit=$3 found deadline
  deadline=$(($(now_us) + ${limit%.*} * 1000000))
  while :; do
    found=$(awk -v after="$after" "\$1 > after && ($condition) { print \$1; exit }" "$probe")
    [[ -n $found ]] && { echo "$found"; return; }
    (($(now_us) > deadline)) && return
    sleep 0.002
  done
}

# The value of word $2 on the last probe line whose second word is $1.
probe_word() { awk -v kind="$1" -v n="$2" '$2 == kind { v = $n } END { print v }' "$probe"; }

window_id() { awk -v n="$1" '$2 == "window" && $3 == n { v = $4 } END { print v }' "$probe"; }

click() {
  local button=$1 x y
  x=$(awk -v id="$button" '$2 == "button" && $3 == id { x = $4 } END { print x }' "$probe")
  y=$(awk -v id="$button" '$2 == "button" && $3 == id { y = $5 } END { print y }' "$probe")
  xdotool mousemove "$x" "$y" click 1
}

# Starts APP ($1) on a copy of DATA ($2) in $work/base-$3, the options the bundled ones with line
# $4 set to $5 and so on, and waits for it to be ready; sets probe and app_pid. False when it
# did not start.
start_app() {
  local app=$1 data=$2 name=$3 edits="" base="$work/base-$3"
  shift 3
  while (($# >= 2)); do
    edits+="NR == $1 { \$0 = \"$2\" } "
    shift 2
  done
  cp -R "$data/." "$base"
  awk "$edits{ printf \"%s\\r\\n\", \$0 }" <(tr -d '\r' <"$base/protectd/default.opt") >"$base/protectd/bugs.opt"
  probe="$work/probe-$name.log"
  : >"$probe"
  QT_QPA_PLATFORM=xcb "$app" "$base" "$probe" >"$work/app-$name.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  [[ -n $(wait_line '$2 == "ready"' 0 30) ]]
}
