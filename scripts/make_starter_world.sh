#!/usr/bin/env bash
# Evolves the starter world data/world.wld, so that the desktop app opens on a living world: two
# spores of each default organism (the start population of the bundled options, placed from a gene
# pool of the ten) in a 312 x 312 world under the bundled options data/protectd/default.opt, run for
# 20,000 moments on a fixed seed, then saved with the grass, atoms and survivors it has grown.
#
# The bundled world was grown from scripts/starter_world_pool.gpl: the ten designs as they stood
# then. The spiker and the dasher were retuned afterwards, so that each lives on its own too; the
# world's million-moment runs (docs/evolution.md) were made from this world, so the pool is kept to
# make it again byte for byte. Seed 6 was picked among the first eight for the species it keeps:
# grazers, spikers and thornbushes all live through the run. -c grows one from the default
# organisms in data/protectd as they are now.
#
#   scripts/make_starter_world.sh [-m MOMENTS] [-s SEED] [-o FILE] [-c]
#
# ORVEL_SIM names the orvel-sim binary; without it the tool is built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

moments=20000
seed=6
out=data/world.wld
current=
while getopts "m:s:o:c" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seed=$OPTARG ;;
    o) out=$OPTARG ;;
    c) current=1 ;;
    *) exit 2 ;;
  esac
done

. scripts/simtool.sh

# A gene pool of the ten default organisms: genome text, "#", an empty line; "@" at the end.
# The run places spores from it pass after pass until the start population is reached.
pool=scripts/starter_world_pool.gpl
if [ -n "$current" ]; then
  pool=$work/mix.gpl
  for n in 1 2 3 4 5 6 7 8 9 0; do
    tr -cd '0-9' <"data/protectd/org$n.ini" | fold -w 50 | sed 's/$/\r/'
    printf '#\r\n\r\n'
  done >"$pool"
  printf '@' >>"$pool"
fi

"$sim" run --options data/protectd/default.opt --repopulate "$pool" --seed "$seed" --moments "$moments" \
  --stats-every 5000 --save-world "$out" --census "$work/census.csv" 2>/dev/null | cut -d, -f1-6

echo "saved $out ($(wc -c <"$out") bytes); organisms by species:"
awk -F, -v last="$moments" '$1 == last { printf "  %-20s %d\n", $2, $3 }' "$work/census.csv"
