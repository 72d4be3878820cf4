#!/usr/bin/env bash
# Writes docs/evolution.md and its plots docs/evolution/seedN.png: the criteria of
# scripts/check_evolution.sh on the bundled data (1,000,000 moments on five seeds, in parallel), and
# for each seed a figure of the run and the species alive at the end. The section "What happens",
# written by hand from the runs, is kept from the docs/evolution.md already there.
#
#   scripts/evolution_report.sh [-m MOMENTS] [-s "SEEDS"] [-j JOBS] [-t THREADS] [-k DIR | -r DIR]
#     -k DIR  keep the runs' files in DIR (see check_evolution.sh)
#     -r DIR  report on the runs an earlier -k kept in DIR instead of running them again
#
# Needs gnuplot (Debian: gnuplot-nox). ORVEL_SIM names the orvel-sim binary; without it the tool is
# built in build-data/.
trap 'echo "evolution_report.sh: line $LINENO failed" >&2' ERR
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/evolution_options.sh
command -v gnuplot >/dev/null || { echo "evolution_report.sh needs gnuplot (Debian: apt-get install gnuplot-nox)" >&2; exit 2; }
. scripts/simtool.sh
export ORVEL_SIM=$sim

check=(scripts/check_evolution.sh -m "$moments" -s "$seeds" -j "$jobs" ${threads:+-t "$threads"})
if [ -n "$reuse" ]; then
  runs=$reuse
  check+=(-r "$runs")
else
  runs=${keep:-$work/runs}
  check+=(-k "$runs")
fi
criteria=$("${check[@]}" || true)

# How long each run took, as check_evolution.sh measured it.
run_times() {
  local seed text=""
  for seed in $seeds; do
    [ -s "$runs/seed$seed.seconds" ] || return 0
    text+="${text:+, }seed $seed $(( ($(cat "$runs/seed$seed.seconds") + 30) / 60 )) min"
  done
  echo " Each run took: $text (${threads:-all} threads per run, $jobs runs at a time, on $(nproc) cores)."
}

# The hand-written reading of the runs, kept from the report already there.
reading=$(awk '/^## /{ keep = ($0 == "## What happens") } keep' docs/evolution.md 2>/dev/null || true)
[ -n "$reading" ] || reading=$'## What happens\n\n(Not yet written: read the figures below and say who eats whom and what evolves.)'

mkdir -p docs/evolution
for seed in $seeds; do
  scripts/evolution_plots.sh "$runs/seed$seed.csv" "$runs/seed$seed-census.csv" "docs/evolution/seed$seed.png" \
    "seed $seed: the starter world under the bundled options"
done

# Totals of one run: population at the end, births (asexual, sexual), deaths (fights, crashes, starved,
# other), maximum generation at the end.
totals() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    NR > 2 {
      a += $col["births_asexual"]; s += $col["births_sexual"]
      f += $col["deaths_2_lost_fight"]; c += $col["deaths_3_crashed"]; st += $col["deaths_8_starved"]
      for (i = col["deaths_1_starved"]; i <= col["deaths_other"]; ++i) all += $i
    }
    { pop = $col["population"]; gen = $col["max_generation"] }
    END { printf "%d | %d | %d | %d | %d | %d | %d | %d", pop, a, s, f, c, st, all - f - c - st, gen }' "$1"
}
# The body plans the survivors' genomes encode (as `orvel-sim decode` prints them), most common first.
bodies_at_end() {
  local pool=$1 split=$work/split
  rm -rf "$split" && mkdir -p "$split"
  tr -d '\r\n' <"$pool" | tr '#' '\n' | tr -cd '0-9\n' | awk -v dir="$split" 'length > 0 { print > (dir "/" NR ".gnm") }'
  for genome in "$split"/*.gnm; do
    [ -e "$genome" ] && "$sim" decode "$genome" | sed -n 's/.*body: //p'
  done | sort | uniq -c | sort -k1,1nr | awk 'NR <= 4 { printf "%s`%s` %d", sep, $2, $1; sep = ", " }'
}
# The six most numerous names alive at the end, and how many more there are.
names_at_end() {
  sort -t, -k3,3nr "$1" | awk -F, -v last="$moments" '$1 == last && ++n <= 6 { printf "%s%s %d", sep, $2, $3; sep = ", " }
    $1 == last { total = n } END { if (total > 6) printf " and %d more", total - 6 }'
}

{
  cat <<TEXT
# How the bundled world evolves

The starter world \`data/world.wld\` run headless under the bundled options \`data/protectd/default.opt\`,
applied as the desktop app applies them at start-up (\`orvel-sim run --options\`), for $moments moments
on seeds $seeds, without repopulation. Made by \`scripts/evolution_report.sh\`; \`scripts/check_evolution.sh\`
checks the criteria alone.$(run_times)

## The criteria

\`\`\`
$criteria
\`\`\`

$reading

TEXT
  cat <<TEXT
## Each seed

Totals over the run. The figures below draw births and deaths summed over every 10,000 moments, the
other curves sampled every 1,000.

| seed | population at the end | births asexual | births sexual | lost fight | crashed | starved | other deaths | max generation at the end |
|---|---|---|---|---|---|---|---|---|
TEXT
  for seed in $seeds; do
    echo "| $seed | $(totals "$runs/seed$seed.csv") |"
  done
  cat <<TEXT

Who is alive at the end: the names, and the body plans their genomes encode (\`orvel-sim decode\`:
1 skin, 2 eye, 3 gut, 4 spike, 5 signal, 6 armour, 7 and 8 bends), most common first. The starter world
holds \`2333\` grazers, \`2443\` spikers and \`3437<0>434\` thornbushes.

| seed | names | body plans |
|---|---|---|
TEXT
  for seed in $seeds; do
    echo "| $seed | $(names_at_end "$runs/seed$seed-census.csv") | $(bodies_at_end "$runs/seed$seed.gpl") |"
  done
  echo
  for seed in $seeds; do
    echo "![seed $seed](evolution/seed$seed.png)"
    echo
  done
} >docs/evolution.md
echo "wrote docs/evolution.md and docs/evolution/seed*.png"
