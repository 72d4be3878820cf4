#!/usr/bin/env bash
# Evolves the starter world data/world.wld, so that the desktop app opens on a living world:
# four spores of each default organism in a 312 x 312 world with the default options, run for
# 20,000 moments on a fixed seed, then saved with the grass, atoms and survivors it has grown.
# The seed was picked among the first ten for a varied world: six species live through the run.
#
#   scripts/make_starter_world.sh [-m MOMENTS] [-s SEED] [-o FILE]
#
# ORVEL_SIM names the orvel-sim binary; without it the tool is built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

moments=20000
seed=2
out=data/world.wld
while getopts "m:s:o:" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seed=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done

. scripts/simtool.sh

# A gene pool of the ten default organisms: genome text, "#", an empty line; "@" at the end.
# The run places spores from it pass after pass until the start population is reached.
for n in 1 2 3 4 5 6 7 8 9 0; do
  tr -cd '0-9' <"data/protectd/org$n.ini" | fold -w 50 | sed 's/$/\r/'
  printf '#\r\n\r\n'
done >"$work/mix.gpl"
printf '@' >>"$work/mix.gpl"

"$sim" run --repopulate "$work/mix.gpl" --start-pop 40 --seed "$seed" --moments "$moments" \
  --stats-every 5000 --save-world "$out" --save-genepool "$work/end.gpl" 2>/dev/null |
  cut -d, -f1-6

# Which species the world holds now: the naming gene of every surviving genome.
echo "saved $out ($(wc -c <"$out") bytes); organisms by species:"
tr -d '\r\n' <"$work/end.gpl" | tr '#' '\n' | python3 -c '
import collections, sys
alphabet = "*abcdefghijklmnopqrstuvwxyz -"
count = collections.Counter()
for genome in sys.stdin:
    genome = genome.strip().rstrip("@")
    if not genome:
        continue
    start = genome.find("96")
    name, i = "", start + 4  # skip the marker and the "start name" letter
    while 0 <= start and i + 1 < len(genome) and genome[i] in "012":
        name += alphabet[min(28, int(genome[i]) * 10 + int(genome[i + 1]))]
        i += 2
    count[name or "?"] += 1
for name, n in count.most_common():
    print("  %-12s %d" % (name, n))
'
