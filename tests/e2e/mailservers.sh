#!/usr/bin/env bash
# Private mail servers on loopback for the exchange tests: Postfix (SMTP, STARTTLS offered) and
# Dovecot (POP3 and POP3S), every file of theirs in one folder, started and stopped by hand.
#
#   mailservers.sh install                 installs the packages, starting no system-wide daemon
#   mailservers.sh start DIR USER:PASS...  configures and starts both servers in DIR (a folder of
#                                          its own, every parent searchable by others); mailboxes
#                                          USER@localhost; prints the certificate's SHA-256
#   mailservers.sh stop DIR                stops both, by their own pid files
#   mailservers.sh stop-smtp DIR / start-smtp DIR   stops or starts Postfix alone
#
# Ports: ORVEL_SMTP_PORT (2525), ORVEL_POP_PORT (1110), ORVEL_POPS_PORT (1995); only 127.0.0.1.
set -euo pipefail

smtp_port=${ORVEL_SMTP_PORT:-2525}
pop_port=${ORVEL_POP_PORT:-1110}
pops_port=${ORVEL_POPS_PORT:-1995}
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

install_servers() {
  local packages=(postfix dovecot-pop3d openssl iproute2) missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  printf 'postfix postfix/main_mailer_type select Local only\npostfix postfix/mailname string localhost\n' |
    "${sudo_cmd[@]}" debconf-set-selections
  # Without a policy the packages' scripts would start daemons on every interface.
  local policy=/usr/sbin/policy-rc.d made_policy=0
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    made_policy=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  ((made_policy)) && "${sudo_cmd[@]}" rm -f "$policy"
  return 0
}

write_certificate() {
  local dir=$1
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" -subj /CN=localhost \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" 2>/dev/null
  chmod 600 "$dir/key.pem"
}

write_postfix() {
  local dir=$1 uid gid
  uid=$(id -u nobody)
  gid=$(id -g nobody)
  mkdir -p "$dir/postfix" "$dir/queue" "$dir/data"
  chown postfix "$dir/data"
  cat >"$dir/postfix/main.cf" <<EOF
compatibility_level = 3.6
meta_directory = /etc/postfix
queue_directory = $dir/queue
data_directory = $dir/data
maillog_file = $dir/postfix.log
maillog_file_prefixes = $dir
myhostname = localhost
mydomain = localhost
myorigin = localhost
mydestination =
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mynetworks = 127.0.0.0/8
alias_maps =
alias_database =
virtual_mailbox_domains = localhost
virtual_mailbox_maps = texthash:$dir/vmailbox
virtual_mailbox_base = $dir/mail
virtual_minimum_uid = 1
virtual_uid_maps = static:$uid
virtual_gid_maps = static:$gid
default_transport = error:no mail leaves this test
relay_transport = error:no mail leaves this test
smtpd_relay_restrictions = reject_unauth_destination
smtpd_peername_lookup = no
smtpd_forbid_bare_newline = no
smtpd_tls_security_level = may
smtpd_tls_cert_file = $dir/cert.pem
smtpd_tls_key_file = $dir/key.pem
biff = no
EOF
  cat >"$dir/postfix/master.cf" <<EOF
127.0.0.1:$smtp_port inet n - n - - smtpd
pickup    unix n - n 60   1 pickup
cleanup   unix n - n -    0 cleanup
qmgr      unix n - n 300  1 qmgr
tlsmgr    unix - - n 1000? 1 tlsmgr
rewrite   unix - - n -    - trivial-rewrite
bounce    unix - - n -    0 bounce
defer     unix - - n -    0 bounce
trace     unix - - n -    0 bounce
verify    unix - - n -    1 verify
flush     unix n - n 1000? 0 flush
proxymap  unix - - n -    - proxymap
proxywrite unix - - n -   1 proxymap
showq     unix n - n -    - showq
error     unix - - n -    - error
retry     unix - - n -    - error
discard   unix - - n -    - discard
virtual   unix - n n -    - virtual
anvil     unix - - n -    1 anvil
scache    unix - - n -    1 scache
postlog   unix-dgram n - n - 1 postlogd
EOF
}

write_dovecot() {
  local dir=$1 uid gid
  uid=$(id -u nobody)
  gid=$(id -g nobody)
  mkdir -p "$dir/dovecot/run" "$dir/dovecot/state"
  cat >"$dir/dovecot/dovecot.conf" <<EOF
protocols = pop3
listen = 127.0.0.1
base_dir = $dir/dovecot/run
state_dir = $dir/dovecot/state
log_path = $dir/dovecot.log
instance_name = orvel-mail-$$
import_environment = TZ DOVECOT_HOSTDOMAIN=localhost
disable_plaintext_auth = no
auth_mechanisms = plain
auth_failure_delay = 0s
ssl = yes
ssl_cert = <$dir/cert.pem
ssl_key = <$dir/key.pem
mail_location = maildir:~
pop3_uidl_format = %08Xu%08Xv
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%n $dir/dovecot/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$dir/mail/%n
}
service pop3-login {
  inet_listener pop3 {
    port = $pop_port
  }
  inet_listener pop3s {
    port = $pops_port
    ssl = yes
  }
}
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
EOF
}

add_mailboxes() {
  local dir=$1 entry name password
  shift
  : >"$dir/vmailbox"
  : >"$dir/dovecot/passwd"
  for entry in "$@"; do
    name=${entry%%:*}
    password=${entry#*:}
    mkdir -p "$dir/mail/$name"/{cur,new,tmp}
    echo "$name@localhost $name/" >>"$dir/vmailbox"
    echo "$name:{PLAIN}$password::::::" >>"$dir/dovecot/passwd"
  done
  chown -R nobody:nogroup "$dir/mail"
  chown root:dovecot "$dir/dovecot/passwd"
  chmod 640 "$dir/dovecot/passwd"
}

wait_for_port() {
  local port=$1 tries=0
  until ss -ltn "sport = :$port" | grep -q LISTEN; do
    ((++tries > 100)) && { echo "mailservers.sh: nothing listens on port $port" >&2; return 1; }
    sleep 0.1
  done
}

start_smtp() {
  local dir=$1
  # The daemons keep no descriptor of the caller's: a pipe it reads would never end.
  postfix -c "$dir/postfix" start </dev/null >/dev/null 2>&1 || { cat "$dir/postfix.log" >&2 2>/dev/null; return 1; }
  wait_for_port "$smtp_port"
}

stop_smtp() {
  local dir=$1
  # A master that is not running (stopped already) is no failure.
  postfix -c "$dir/postfix" status >/dev/null 2>&1 || return 0
  postfix -c "$dir/postfix" stop >/dev/null 2>&1 || true
}

start_servers() {
  local dir
  dir=$(cd "$1" && pwd)
  shift
  chmod o+x "$dir"
  write_certificate "$dir"
  write_postfix "$dir"
  write_dovecot "$dir"
  add_mailboxes "$dir" "$@"
  start_smtp "$dir"
  DOVECOT_HOSTDOMAIN=localhost dovecot -c "$dir/dovecot/dovecot.conf" </dev/null >/dev/null 2>&1 ||
    { cat "$dir/dovecot.log" >&2 2>/dev/null; return 1; }
  wait_for_port "$pop_port"
  wait_for_port "$pops_port"
  openssl x509 -in "$dir/cert.pem" -noout -fingerprint -sha256 | sed 's/.*=//'
}

stop_servers() {
  local dir pid
  dir=$(cd "$1" && pwd)
  stop_smtp "$dir"
  if [[ -f $dir/dovecot/run/master.pid ]]; then
    pid=$(cat "$dir/dovecot/run/master.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
}

case ${1:-} in
  install) install_servers ;;
  start) shift; start_servers "$@" ;;
  stop) stop_servers "$2" ;;
  stop-smtp) stop_smtp "$(cd "$2" && pwd)" ;;
  start-smtp) start_smtp "$(cd "$2" && pwd)" ;;
  *) echo "usage: $0 install | start DIR USER:PASSWORD... | stop DIR | stop-smtp DIR | start-smtp DIR" >&2; exit 2 ;;
esac
