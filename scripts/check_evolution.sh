#!/usr/bin/env bash
# Checks that the bundled world keeps evolving: the starter world data/world.wld under the bundled
# options data/protectd/default.opt, applied as the desktop app applies them (auto-repopulate is not
# used), for 1,000,000 moments on five seeds, the seeds run in parallel. A seed passes when:
#   - the population never reaches 0;
#   - every window of 50,000 moments (sliding, in steps of 1,000) has births and deaths;
#   - the maximum generation keeps rising: every 100,000 moments reach a generation higher than any
#     reached before, and the highest generation alive at the end is at least 200;
#   - at least two species (names) are alive at the end;
#   - the grid never settles into one kind of atom: no kind of atom other than grass (the food the
#     climate grows and the organisms eat back) ever covers more than a quarter of the grid's cells.
# A shorter run (-m) scales the generation needed (200 per million moments); windows longer than the
# run shrink to it. Prints one line per seed and a verdict; exits 1 when a seed fails.
#
#   scripts/check_evolution.sh [-m MOMENTS] [-s "SEEDS"] [-j JOBS] [-t THREADS] [-k DIR | -r DIR]
#     -j JOBS     runs at a time (the machine's cores)
#     -t THREADS  threads of each run (orvel-sim's --threads; without it each run takes every core)
#     -k DIR      keep each seed's statistics (seedN.csv), census by name (seedN-census.csv), the
#                 gene pool at the end (seedN.gpl) and the run's time in seconds (seedN.seconds) in DIR
#     -r DIR      check the runs an earlier -k kept in DIR, without running them again
#
# ORVEL_SIM names the orvel-sim binary; without it the tool is built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/evolution_options.sh

. scripts/simtool.sh
if [ -n "$reuse" ]; then
  out=$reuse
  for seed in $seeds; do
    [ -s "$out/seed$seed.csv" ] || { echo "no run of seed $seed in $out (seed$seed.csv)" >&2; exit 2; }
  done
else
  out=${keep:-$work}
  mkdir -p "$out"
  for seed in $seeds; do echo "$seed"; done | xargs -P "$jobs" -I{} sh -c '
    started=$(date +%s)
    "$0" run --options data/protectd/default.opt --world data/world.wld --moments "$1" --stats-every 1000 \
      --seed {} ${3:+--threads "$3"} --census "$2/seed{}-census.csv" --save-genepool "$2/seed{}.gpl" \
      >"$2/seed{}.csv" 2>/dev/null || echo "run failed: seed {}" >&2
    echo $(( $(date +%s) - started )) >"$2/seed{}.seconds"
  ' "$sim" "$moments" "$out" "$threads"
fi

mingen=$(( (200 * moments + 999999) / 1000000 ))
passed=0 count=0
for seed in $seeds; do
  count=$((count + 1))
  if awk -v seed="$seed" -v window=50000 -v block=100000 -v mingen="$mingen" -f scripts/evolution_criteria.awk \
    "$out/seed$seed.csv"; then
    passed=$((passed + 1))
  fi
done
echo "verdict: $passed of $count seeds pass ($moments moments each)"
[ "$passed" -eq "$count" ]
