#!/usr/bin/env bash
# Worlds joined by mail, end to end: rings of orvel-sim exchange nodes trade organisms through a
# real Postfix and Dovecot on loopback (tests/e2e/mailservers.sh), with TLS off and on, then
# through the faults a user meets: the SMTP server gone mid-session, the connection dropped after
# the message, the POP server refusing the password, the program killed between receiving and
# splitting. Every record is counted: what a world sent through an edge is what its neighbour
# received through the matching edge, and what arrived was loaded or still waits in an in-file;
# nothing is lost, nothing doubled, and every mailbox ends empty.
#
#   tests/e2e/exchange.sh [BUILD_DIR]     (root, or sudo for the servers)
#
# Ports: those of mailservers.sh, and ORVEL_PROXY_PORT (2601) and the two after it for the fault relays.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
sim=$build/cli/orvel-sim
proxy=$build/tests/e2e/orvel-faultproxy
appnode=$build/tests/e2e/orvel-appnode
servers=$here/mailservers.sh
for tool in "$sim" "$proxy"; do [[ -x $tool ]] || { echo "exchange.sh: $tool is not built" >&2; exit 2; }; done
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

export ORVEL_SMTP_PORT=${ORVEL_SMTP_PORT:-2525} ORVEL_POP_PORT=${ORVEL_POP_PORT:-1110} ORVEL_POPS_PORT=${ORVEL_POPS_PORT:-1995}
smtp=$ORVEL_SMTP_PORT
pop=$ORVEL_POP_PORT
pops=$ORVEL_POPS_PORT
relay=${ORVEL_PROXY_PORT:-2601}
work=$(mktemp -d /tmp/orvel-e2e-XXXXXX)
chmod 755 "$work"
proxies=()
cleanup() {
  local p
  for p in "${proxies[@]}"; do kill "$p" 2>/dev/null || true; done
  "${sudo_cmd[@]}" "$servers" stop "$work/servers" 2>/dev/null || true
  # ORVEL_E2E_KEEP=1 keeps the worlds, logs and servers' files for a look after a failure.
  if [[ ${ORVEL_E2E_KEEP:-0} == 1 ]]; then echo "exchange.sh: kept $work" >&2; else "${sudo_cmd[@]}" rm -rf "$work"; fi
}
trap cleanup EXIT

fail() { echo "exchange.sh: FAILED: $*" >&2; exit 1; }

"${sudo_cmd[@]}" "$servers" install
mkdir "$work/servers"
fingerprint=$("${sudo_cmd[@]}" "$servers" start "$work/servers" w0:pw-w0 w1:pw-w1 w2:pw-w2 w3:pw-w3)

sides=(north south east west)
declare -A opposite=([north]=south [south]=north [east]=west [west]=east)
declare -A sent received immigrants emigrants injected
worlds=0
scenario=
tls=0
kind=headless

# The neighbour of world $1 through side $2: a ring eastward and a ring northward.
neighbour() {
  case $2 in north | east) echo $((($1 + 1) % worlds)) ;; *) echo $((($1 + worlds - 1) % worlds)) ;; esac
}

dir_of() { echo "$work/$scenario/n$1"; }

new_scenario() {
  scenario=$1
  worlds=$2
  tls=$3
  kind=${4:-headless}
  sent=() received=() immigrants=() emigrants=() injected=()
  local i side
  for ((i = 0; i < worlds; ++i)); do
    mkdir -p "$(dir_of $i)/hyper"
    echo "pw-w$i" >"$(dir_of $i)/password"
    for side in "${sides[@]}"; do sent[$i,$side]=0 received[$i,$side]=0; done
    immigrants[$i]=0 emigrants[$i]=0 injected[$i]=0
  done
  echo "== $scenario: $worlds $kind worlds, TLS $([[ $tls == 1 ]] && echo on || echo off)"
}

# Adds what a run's summary line says to the counts of world $1.
account() {
  local i=$1 err=$2 line
  line=$(grep '^exchange: ' "$err" | tail -n 1) || fail "world $i said no summary: $(cat "$err")"
  local re='sent north ([0-9]+) south ([0-9]+) east ([0-9]+) west ([0-9]+); received north ([0-9]+) south ([0-9]+) east ([0-9]+) west ([0-9]+); copies skipped ([0-9]+); immigrants (-?[0-9]+), emigrants (-?[0-9]+)'
  [[ $line =~ $re ]] || fail "unreadable summary: $line"
  local k=1 side
  for side in "${sides[@]}"; do sent[$i,$side]=$((sent[$i,$side] + BASH_REMATCH[k])); ((++k)); done
  for side in "${sides[@]}"; do received[$i,$side]=$((received[$i,$side] + BASH_REMATCH[k])); ((++k)); done
  immigrants[$i]=$((immigrants[$i] + BASH_REMATCH[10]))
  emigrants[$i]=$((emigrants[$i] + BASH_REMATCH[11]))
}

# The arguments of world $1 as a headless node.
node_args() {
  local i=$1 d side
  d=$(dir_of "$i")
  local args=(--seed $((100 + i)) --width 60 --height 60 --start-pop 40 --auto-repopulate --stats-every 1000000
    --base "$d" --save-world "$d/world.wld" --exchange-every 400 --load-every 50 --password-file "$d/password"
    --user-id "w$i" --user-email "w$i@localhost" --smtp-server "localhost:${smtp_via:-$smtp}")
  [[ -f $d/world.wld ]] && args+=(--world "$d/world.wld")
  if [[ $tls == 1 ]]; then
    args+=(--pop-server "localhost:$pops" --pop-tls --smtp-tls --allow-cert "$fingerprint")
  else
    args+=(--pop-server "localhost:$pop")
  fi
  for side in "${sides[@]}"; do args+=(--"$side" "w$(neighbour "$i" "$side")@localhost"); done
  printf '%s\n' "${args[@]}"
}

# Runs world $1 for $2 moments (0: it only exchanges once); a world file keeps no moment count.
# An app world (appworlds.sh) runs for $2 / 1000 seconds instead.
launch_node() {
  local i=$1 moments=$2 d
  d=$(dir_of "$i")
  if [[ $kind == app ]]; then
    ORVEL_MAIL_PASSWORD=$(cat "$d/password") "$appnode" "$d" $((moments / 1000)) >"$d/err.txt" 2>&1
    return
  fi
  mapfile -t args < <(node_args "$i")
  "$sim" run "${args[@]}" --moments "$moments" >/dev/null 2>"$d/err.txt"
}

run_node() {
  launch_node "$1" "$2" || fail "world $1: $(cat "$(dir_of "$1")/err.txt")"
  account "$1" "$(dir_of "$1")/err.txt"
}

# Every world runs $1 moments, all at once.
round() {
  local moments=$1 i pids=()
  for ((i = 0; i < worlds; ++i)); do
    launch_node "$i" "$moments" &
    pids+=($!)
  done
  for ((i = 0; i < worlds; ++i)); do
    wait "${pids[$i]}" || fail "world $i: $(cat "$(dir_of "$i")/err.txt")"
    account "$i" "$(dir_of "$i")/err.txt"
  done
}

wait_for_delivery() {
  local tries=0
  while "${sudo_cmd[@]}" find "$work/servers/queue/incoming" "$work/servers/queue/active" \
    "$work/servers/queue/maildrop" -type f 2>/dev/null | grep -q .; do
    ((++tries > 100)) && fail "mail stays in Postfix's queue"
    sleep 0.05
  done
  sleep 0.1
}

mail_waiting() { "${sudo_cmd[@]}" find "$work/servers/mail" \( -path '*/new/*' -o -path '*/cur/*' \) -type f | grep -q .; }

# Exchanges without moments until every mailbox is empty.
drain() {
  local pass i
  for pass in 1 2 3; do
    for ((i = 0; i < worlds; ++i)); do run_node "$i" 0; done
    wait_for_delivery
    mail_waiting || return 0
  done
  fail "mail is left in the mailboxes after three passes"
}

records_in() { cat "$@" 2>/dev/null | grep -c '^-start\*' || true; }

# The books of every world and edge must balance.
check_ring() {
  local i j side total=0 waiting_in waiting_out sum_received sum_sent
  mail_waiting && fail "mail left in a mailbox"
  for ((i = 0; i < worlds; ++i)); do
    local d
    d=$(dir_of "$i")
    sum_received=0 sum_sent=0
    for side in "${sides[@]}"; do
      j=$(neighbour "$i" "$side")
      [[ ${sent[$i,$side]} == "${received[$j,${opposite[$side]}]}" ]] ||
        fail "world $i sent ${sent[$i,$side]} through its $side edge, world $j received ${received[$j,${opposite[$side]}]} through its ${opposite[$side]} edge"
      sum_sent=$((sum_sent + sent[$i,$side]))
      sum_received=$((sum_received + received[$i,$side]))
    done
    waiting_in=$(records_in "$d"/hyper/{north,south,east,west}in.txt)
    waiting_out=$(records_in "$d"/hyper/{north,south,east,west}{out,send}.txt)
    [[ $sum_received == $((immigrants[$i] + waiting_in)) ]] ||
      fail "world $i received $sum_received records, loaded ${immigrants[$i]}, and $waiting_in wait"
    [[ $((emigrants[$i] + injected[$i])) == $((sum_sent + waiting_out)) ]] ||
      fail "world $i: $((emigrants[$i] + injected[$i])) records left it, $sum_sent were sent and $waiting_out wait"
    [[ $(cat "$d"/hyper/infile.txt 2>/dev/null) == "" ]] || fail "world $i keeps undistributed mail"
    echo "   world $i: left $((emigrants[$i] + injected[$i])), sent $sum_sent, received $sum_received, loaded ${immigrants[$i]}, waiting $waiting_in"
    total=$((total + sum_sent))
  done
  ((total > 0)) || fail "no organism crossed a border"
}

ring() {
  new_scenario "$1" "$2" "$3"
  round 2000
  round 2000
  drain
  check_ring
}

# A record that leaves world $1 through side $2 between runs, as if an organism had crossed.
inject() {
  printf -- '-start*\r\n0\r\n30\r\n5000\r\n2\r\n7\r\n-Asex\r\n100\r\n991399913999991399913999991399913999991399913999\r\n#\r\n' >>"$(dir_of "$1")/hyper/$2out.txt"
  injected[$1]=$((injected[$1] + 1))
}

start_proxy() {
  local port=$1 mode=$2 tries=0
  "$proxy" "$port" "$smtp" "$mode" 1 >"$work/proxy-$port" &
  proxies+=($!)
  until grep -q ready "$work/proxy-$port" 2>/dev/null; do
    ((++tries > 100)) && fail "the fault relay on port $port did not start"
    sleep 0.05
  done
}

summary_says() { grep -q "$2" "$(dir_of "$1")/err.txt" || fail "world $1 should have said '$2': $(cat "$(dir_of "$1")/err.txt")"; }

faults() {
  new_scenario faults 2 0
  round 2000
  local d0 d1
  d0=$(dir_of 0)
  d1=$(dir_of 1)

  echo "   the SMTP server goes away mid-session"
  inject 0 east
  start_proxy $((relay + 0)) cut-at-data
  smtp_via=$((relay + 0)) run_node 0 0
  summary_says 0 "last trouble: Connection closed unexpectedly"
  [[ -s $d0/hyper/eastsend.txt ]] || fail "the message that was not accepted is gone"
  smtp_via=$((relay + 0)) run_node 0 0
  summary_says 0 "records sent north [0-9]* south [0-9]* east [1-9]"

  echo "   the SMTP server is stopped"
  inject 0 west
  "${sudo_cmd[@]}" "$servers" stop-smtp "$work/servers"
  run_node 0 0
  summary_says 0 "last trouble: Connection failed, ERROR \[9\]: 10061"
  [[ $(records_in "$d0"/hyper/west{out,send}.txt) -ge 1 ]] || fail "the out-file went while the server was down"
  "${sudo_cmd[@]}" "$servers" start-smtp "$work/servers"
  run_node 0 0
  summary_says 0 ", 0 failed"

  echo "   the connection drops after the message, before the server's reply"
  inject 0 north
  start_proxy $((relay + 1)) cut-after-dot
  smtp_via=$((relay + 1)) run_node 0 0
  summary_says 0 "last trouble: Connection closed unexpectedly"
  smtp_via=$((relay + 1)) run_node 0 0
  wait_for_delivery
  run_node 1 0
  summary_says 1 "copies skipped 1"

  echo "   the POP server refuses the password"
  inject 0 east
  run_node 0 0
  wait_for_delivery
  inject 1 south
  echo wrong >"$d1/password"
  run_node 1 0
  summary_says 1 "last trouble: Password not accepted..."
  summary_says 1 "records sent north [0-9]* south [1-9]"
  mail_waiting || fail "the refused world's mail should wait in its mailbox"
  echo pw-w1 >"$d1/password"
  run_node 1 0
  summary_says 1 ", 0 failed"

  echo "   a certificate that does not verify is refused unless allowed"
  inject 0 north
  local secure
  for secure in "--pop-server localhost:$pops --pop-tls" "--smtp-tls"; do
    mapfile -t args < <(node_args 0)
    # shellcheck disable=SC2206
    args+=($secure)
    "$sim" run "${args[@]}" --moments 0 >/dev/null 2>"$d0/err.txt" || fail "world 0: $(cat "$d0/err.txt")"
    account 0 "$d0/err.txt"
    summary_says 0 "last trouble: ERROR \[31\]: the certificate of localhost does not verify"
    [[ $(records_in "$d0"/hyper/north{out,send}.txt) -ge 1 ]] || fail "a record left over an unverified connection"
  done

  echo "   the program is killed between receiving and splitting"
  inject 0 west
  run_node 0 0
  wait_for_delivery
  start_proxy $((relay + 2)) hang
  mapfile -t args < <(smtp_via=$((relay + 2)) node_args 1)
  rm -f "$d1/hyper/log.txt"
  "$sim" run "${args[@]}" --moments 0 >/dev/null 2>"$d1/err.txt" &
  local victim=$! tries=0
  until grep -aq "End of POP session" "$d1/hyper/log.txt" 2>/dev/null; do
    ((++tries > 200)) && fail "the POP phase did not end"
    sleep 0.05
  done
  kill -9 "$victim"
  wait "$victim" 2>/dev/null || true
  grep -q '&BUGFILE&' "$d1/hyper/infile.txt" || fail "the received mail is not in infile.txt"
  mail_waiting && fail "the mail should have left the mailbox"
  # The killed world's lock files are left; a world that starts there takes them over.
  run_node 1 0
  [[ $(cat "$d1/hyper/infile.txt") == "" ]] || fail "the received mail was not split at start"

  round 2000
  drain
  check_ring
}

ring two-headless-plain 2 0
ring four-headless-tls 4 1
faults
if [[ -x $appnode ]]; then
  # shellcheck source=appworlds.sh
  source "$here/appworlds.sh"
fi
echo "exchange.sh: every organism accounted for"
