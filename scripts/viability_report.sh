#!/usr/bin/env bash
# Viability of the standard organism: 20 spores of the standard genome in a 312 x 312 world,
# automatic climate with target 40, mutation rate 5, five seeds, 50,000 moments; population
# every 1,000 moments. Writes docs/viability.md.
#
#   scripts/viability_report.sh [-m MOMENTS] [-s "SEEDS"] [-o FILE]
#
# ORVEL_SIM names the orvel-sim binary; without it the tool is built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

moments=50000
seeds="1 2 3 4 5"
out=docs/viability.md
while getopts "m:s:o:" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seeds=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done

. scripts/simtool.sh

for seed in $seeds; do echo "$seed"; done | xargs -P 5 -n 1 sh -c '
  "$0" run --seed "$1" --moments '"$moments"' --start-pop 20 --target-pop 40 --climate 100 \
    --climate-mode automatic --mutation-rate 5 --stats-every 1000 >"'"$work"'/seed$1.csv" 2>/dev/null \
    || echo "run failed: seed $1" >&2
' "$sim"

set -- $seeds
{
  echo "# Viability of the standard organism"
  echo
  echo "20 spores of the standard genome in a 312 x 312 world with a frame of nines; automatic climate"
  echo "starting at 100 with target population 40, difficulty 10, mutation rate 5; $moments moments;"
  echo "seeds $seeds. Regenerate with \`scripts/viability_report.sh\`."
  echo
  echo "## Population every 1,000 moments"
  echo
  printf "| moment |"; for s in "$@"; do printf " seed %s |" "$s"; done; echo
  printf "|---|"; for s in "$@"; do printf "%s" "---|"; done; echo
  paste -d, $(for s in "$@"; do echo "$work/seed$s.csv"; done) | awk -F, -v n=$# '
    NR > 1 { w = NF / n; line = "| " $1 " |"; for (i = 0; i < n; ++i) line = line " " $(i * w + 2) " |"; print line }'
  echo
  echo "## What happened on each seed"
  echo
  echo "Totals over the run, and the census at the end. Juveniles are organisms that have hatched but"
  echo "not grown their whole body; only adults sporulate."
  echo
  echo "| seed | final | births | sexual | fights | crashes | starved | spores | juveniles | adults | climate | extinct at |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
  for s in "$@"; do
    awk -F, -v seed="$s" 'NR > 1 {
        births += $7 + $8; sexual += $8; fights += $10; crashes += $11; starved += $16
        if ($2 == 0 && dead == "") dead = $1
        last = $0
      }
      END {
        split(last, f, ",")
        printf "| %s | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %s |\n", seed, f[2], births, sexual,
               fights, crashes, starved, f[4], f[5], f[6], f[3], dead == "" ? "-" : dead
      }' "$work/seed$s.csv"
  done
  echo
  # A population that neither breeds nor dies is kept alive by the absence of change, not by
  # viability; say so when it happens.
  stalled=$(for s in "$@"; do
    awk -F, 'NR > 2 { births += $7 + $8; if ($6 > 0) adults = 1 } END { if (births == 0 && !adults) print "x" }' "$work/seed$s.csv"
  done | wc -l)
  if [ "$stalled" -eq $# ]; then
    cat <<'EOF'
On every seed no organism became adult and none was born: the spores hatch and stay juveniles.
The population above is the starting 20, never replaced.

Why: a juvenile grows its next segment only in a moment when its Extend motor neuron (6) fires.
In the standard genome nothing feeds neuron 6: its only gene (the last one) gives it outgoing
axons, to North and South; no axon or dendrite of any other neuron reaches it. A neuron without
input moves only by its drift (-1 a step) and its noise (flux 10: -2..+2 a step), so it stays
near 0 and never passes its threshold of 50. The hatchling keeps its first segment, a gut; its
eye is the fourth segment and never grows, so it sees nothing. It still twitches about: one
visual template (11, drift +1) fires on its own every few moments and drives the movement
neurons. The few deaths are such moves into an atom (crashed) or into a neighbour (fights);
they happen with mutation off as well.

Even grown, it could not breed alone: the Spore motor neuron (8) is reached only from the
visual neurons that see a 7 (an atom 7 or a signal segment showing 7), and a world of the
standard organism makes no 7s.

`orvel-sim decode --standard` lists the genes; the default organisms in data/protectd add the
two missing links (the Energy sense to Extend, the Metab sense to Spore).
EOF
  fi
} >"$out"
cat "$out"
