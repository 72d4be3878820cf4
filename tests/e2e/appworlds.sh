# Sourced by exchange.sh: a ring of desktop apps (offscreen), each started as orvel starts on a
# base directory of its own, exchanging through the same servers with TLS on; and an app and a
# headless run on one base directory, which must not both run.
data=$here/../../data

# A base directory for app world $1: the bundled data, a starter world without a frame of nines,
# and options with internet borders, AutoExchange, the servers, the neighbours and TLS.
make_app_world() {
  local i=$1 d side
  d=$(dir_of "$i")
  cp -r "$data"/. "$d"
  rm -f "$d/protectd/bugs.opt"
  "$sim" run --seed $((200 + i)) --moments 0 --width 100 --height 100 --start-pop 40 --no-frame \
    --save-world "$d/world.wld" >/dev/null 2>&1
  local settings=("w$(neighbour "$i" north)@localhost" "w$(neighbour "$i" south)@localhost"
    "w$(neighbour "$i" east)@localhost" "w$(neighbour "$i" west)@localhost" "localhost:$pops"
    "localhost:$smtp" "w$i" "w$i@localhost" T T "$fingerprint")
  {
    printf 'A\r\nB\r\n-\r\nE\r\n'
    sed -n '5,22p' "$d/protectd/default.opt"
    printf '%s\r\n' "${settings[@]}"
  } >"$d/protectd/bugs.opt"
}

new_scenario app-worlds 2 1 app
for ((i = 0; i < worlds; ++i)); do make_app_world "$i"; done
round 8000
round 8000
drain
check_ring

echo "   an app and a headless run on one base directory"
d0=$(dir_of 0)
ORVEL_MAIL_PASSWORD=pw-w0 "$appnode" "$d0" 4 >"$d0/app.txt" 2>&1 &
app_pid=$!
tries=0
until [[ -f $d0/orvel.lock ]]; do
  ((++tries > 100)) && fail "the app did not lock its base directory"
  sleep 0.05
done
if "$sim" run --moments 10 --base "$d0" >/dev/null 2>"$d0/refused.txt"; then fail "a second world ran on the app's folder"; fi
grep -q "is in use by process $app_pid" "$d0/refused.txt" || fail "the refusal should name the app: $(cat "$d0/refused.txt")"
wait "$app_pid" || fail "the app world failed: $(cat "$d0/app.txt")"
