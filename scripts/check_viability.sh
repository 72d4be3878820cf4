#!/usr/bin/env bash
# Checks that each default organism keeps a population on its own: spores of it in a 312 x 312
# world under the bundled options data/protectd/default.opt (as many as their start population),
# for 20,000 moments, on five seeds. Passing means a population above zero at the end on every
# seed. Writes the table to docs/viability-default-orgs.md and exits 1 when some organism fails.
#
#   scripts/check_viability.sh [-m MOMENTS] [-s "SEEDS"] [-j JOBS] [-t THREADS] [-o FILE] [ORG_NUMBERS...]
#     -j JOBS     runs at a time (10)
#     -t THREADS  threads of each run (orvel-sim's --threads; without it each run takes every core)
#
# ORVEL_SIM names the orvel-sim binary; without it the tool is built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

moments=20000
seeds="1 2 3 4 5"
jobs=10
threads=
out=docs/viability-default-orgs.md
while getopts "m:s:j:t:o:" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seeds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    t) threads=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
orgs=("$@")
[ ${#orgs[@]} -gt 0 ] || orgs=(1 2 3 4 5 6 7 8 9 0)

. scripts/simtool.sh

# One run: the options of a fresh installation, no repopulation.
for org in "${orgs[@]}"; do
  for seed in $seeds; do echo "$org $seed"; done
done | xargs -P "$jobs" -n 2 sh -c '
  "$0" run --options data/protectd/default.opt --genome data/protectd/org$1.ini --seed "$2" \
    --moments '"$moments"' --stats-every 1000 '"${threads:+--threads $threads}"' \
    >"'"$work"'/org$1-seed$2.csv" 2>/dev/null || echo "run failed: org$1 seed $2" >&2
' "$sim"

# The environment lines of the bundled options (15 climate .. 19 start population; 1 mode, 3 frame).
option_line() { sed -n "$1p" data/protectd/default.opt | tr -d '\r'; }
environment() { option_line 19; }
describe_options() {
  local mode
  case $(option_line 1 | cut -c1) in F) mode=fixed ;; S) mode=seasonal ;; *) mode=automatic ;; esac
  local frame="no frame"
  [ "$(option_line 3 | cut -c1)" = F ] && frame="frame of nines"
  echo "$mode climate starting at $(option_line 15), target population $(option_line 18), difficulty" \
    "$(option_line 16), mutation rate $(option_line 17), $frame"
}

name_of() {  # names.ini lists organisms 1..9, then 0
  local line=$(( $1 == 0 ? 10 : $1 ))
  sed -n "${line}p" data/protectd/names.ini | tr -d '\r'
}

# Columns of the statistics: population 2, births 7-8, deaths 9 onward (cause 2 fights, 3 crashes, 8 starved).
summary() {
  awk -F, 'NR > 1 {
      pop = $2; if (NR == 2 || pop < low) low = pop; if (pop > high) high = pop
      births += $7 + $8; sexual += $8; fights += $10; crashes += $11; starved += $16
      if (pop == 0 && dead == "") dead = $1
    }
    END { printf "%d|%d|%d|%d|%d|%d|%d|%d|%s\n", pop, low, high, births, sexual, fights, crashes, starved, dead }' "$1"
}

fail=0
{
  echo "# Viability of the default organisms"
  echo
  echo "Each organism alone: $(environment) spores of it in a 312 x 312 world under the options of a fresh"
  echo "installation, \`data/protectd/default.opt\`:"
  echo "$(describe_options);"
  echo "no repopulation, $moments moments, seeds $seeds. An organism passes when its population is above"
  echo "zero at the end on every seed."
  echo
  echo "Regenerate with \`scripts/check_viability.sh\`."
  echo
  echo "| org | name | final population per seed | alive | passes |"
  echo "|---|---|---|---|---|"
  for org in "${orgs[@]}"; do
    finals=() alive=0
    for seed in $seeds; do
      IFS='|' read -r pop _ <<<"$(summary "$work/org$org-seed$seed.csv")"
      finals+=("$pop")
      [ "$pop" -gt 0 ] && alive=$((alive + 1))
    done
    need=$(wc -w <<<"$seeds")
    verdict=yes
    [ $alive -ge $need ] || { verdict=NO; fail=1; }
    echo "| $org | $(name_of "$org") | ${finals[*]} | $alive | $verdict |"
  done
  echo
  echo "Per run: lowest and highest population sampled every 1,000 moments, births (of them sexual),"
  echo "deaths by fight, crash and starvation, and the moment the population was first seen at zero."
  echo
  echo "| org | seed | final | low | high | births | sexual | fights | crashes | starved | extinct at |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  for org in "${orgs[@]}"; do
    for seed in $seeds; do
      IFS='|' read -r pop low high births sexual fights crashes starved dead <<<"$(summary "$work/org$org-seed$seed.csv")"
      echo "| $org | $seed | $pop | $low | $high | $births | $sexual | $fights | $crashes | $starved | ${dead:--} |"
    done
  done
} >"$out"
cat "$out"
exit $fail
