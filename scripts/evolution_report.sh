#!/usr/bin/env bash
# Writes docs/evolution.md and its plots docs/evolution/seedN.png: the criteria of
# scripts/check_evolution.sh on the bundled data (1,000,000 moments on five seeds, in parallel), and
# for each seed a figure of the run and the species alive at the end.
#
#   scripts/evolution_report.sh [-m MOMENTS] [-s "SEEDS"] [-j JOBS] [-k DIR]
#     -k DIR  keep the runs' files in DIR (see check_evolution.sh)
#
# Needs gnuplot (Debian: gnuplot-nox). ORVEL_SIM names the orvel-sim binary; without it the tool is
# built in build-data/.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/evolution_options.sh
command -v gnuplot >/dev/null || { echo "evolution_report.sh needs gnuplot (Debian: apt-get install gnuplot-nox)" >&2; exit 2; }

runs=${keep:-$(mktemp -d)}
[ -n "$keep" ] || trap 'rm -rf "$runs"' EXIT
started=$(date +%s)
criteria=$(scripts/check_evolution.sh -m "$moments" -s "$seeds" -j "$jobs" -k "$runs" || true)
minutes=$(( ($(date +%s) - started + 59) / 60 ))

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
# The names alive at the end, most numerous first.
names_at_end() {
  awk -F, -v last="$moments" '$1 == last { printf "%s%s %d", sep, $2, $3; sep = ", " }' "$1"
}

{
  cat <<TEXT
# How the bundled world evolves

The starter world \`data/world.wld\` run headless under the bundled options \`data/protectd/default.opt\`,
applied as the desktop app applies them at start-up (\`orvel-sim run --options\`), for $moments moments
on seeds $seeds, without repopulation. Made by \`scripts/evolution_report.sh\` ($minutes minutes for
$jobs parallel runs on the machine it ran on); \`scripts/check_evolution.sh\` checks the criteria alone.

## The criteria

\`\`\`
$criteria
\`\`\`

TEXT
  cat <<TEXT
## Each seed

Totals over the run. The figures below draw births and deaths summed over every 10,000 moments, the
other curves sampled every 1,000.

| seed | population at the end | births asexual | births sexual | lost fight | crashed | starved | other deaths | max generation | names alive at the end |
|---|---|---|---|---|---|---|---|---|---|
TEXT
  for seed in $seeds; do
    echo "| $seed | $(totals "$runs/seed$seed.csv") | $(names_at_end "$runs/seed$seed-census.csv") |"
  done
  echo
  for seed in $seeds; do
    echo "![seed $seed](evolution/seed$seed.png)"
    echo
  done
} >docs/evolution.md
echo "wrote docs/evolution.md and docs/evolution/seed*.png"
