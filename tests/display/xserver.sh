# A display of one's own for the real-display scripts (the display suite, its screenshots, the dialog
# tour). The X server picks a free display number itself, so that runs side by side never share
# one. Sourced; the caller sets `work` (a scratch folder) and `pids` (an array of the processes to
# end).

# Starts an X server, and openbox when $1 is "openbox"; sets DISPLAY, xvfb_pid and wm_pid.
start_display() {
  local wm=$1 fd_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" 2>"$work/xvfb-$wm.log" &
  xvfb_pid=$!
  pids+=($xvfb_pid)
  for _ in $(seq 100); do [[ -s $fd_file ]] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$fd_file")
  wm_pid=
  if [[ $wm == openbox ]]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    pids+=($wm_pid)
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
    # It names itself before it has read its configuration: a window shown at once may get no focus.
    sleep 0.5
  fi
}
