#!/usr/bin/env bash
# Draws one seed's run as a PNG of eight panels: population by stage, climate, births, deaths by
# cause, generations, genome length, species, and the grid's cells by kind.
#
#   scripts/evolution_plots.sh STATS.csv CENSUS.csv OUT.png TITLE
#
# STATS.csv and CENSUS.csv are what `orvel-sim run --stats-every 1000 --census` writes. Needs gnuplot
# (Debian: gnuplot-nox).
set -euo pipefail
stats=$1 census=$2 png=$3 title=$4
command -v gnuplot >/dev/null || { echo "evolution_plots.sh needs gnuplot (Debian: apt-get install gnuplot-nox)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Columns by name, so that added columns move nothing.
cols=$(head -1 "$stats")
column() { tr ',' '\n' <<<"$cols" | grep -nx "$1" | cut -d: -f1; }

# Every line, with the moment in thousands.
awk -F, -v OFS=' ' 'NR > 1 { $1 = $1 / 1000; print }' "$stats" >"$data/all"

# Births and deaths summed over 10,000 moments: asexual, sexual; fights, crashes, starved, hyperspaced, other.
awk -F, -v a="$(column births_asexual)" -v s="$(column births_sexual)" -v f="$(column deaths_2_lost_fight)" \
    -v c="$(column deaths_3_crashed)" -v h="$(column deaths_4_hyperspaced)" -v st="$(column deaths_8_starved)" '
  NR == 1 { for (i = 1; i <= NF; ++i) if ($i ~ /^deaths_/) death[i] = 1; next }
  NR > 2 {
    ba += $a; bs += $s; df += $f; dc += $c; dh += $h; ds += $st
    for (i in death) if (i != f && i != c && i != h && i != st) other += $i
    if (($1 % 10000) == 0) { print $1 / 1000 - 5, ba, bs, df, dc, ds, dh, other; ba = bs = df = dc = ds = dh = other = 0 }
  }' "$stats" >"$data/births"

# The grid's cells as shares: moment, empty, grass, atoms 2..8.
awk -F, -v first="$(column cells_empty)" 'NR > 1 {
    total = 0
    for (i = first; i <= first + 10; ++i) total += $i
    line = $1 / 1000
    for (i = first; i <= first + 8; ++i) line = line " " $i / total
    print line
  }' "$stats" >"$data/cells"

# The five names with the most organism-moments, counted at every line (0 where a name is absent).
awk -F, 'NR > 1 { total[$2] += $3 } END { for (n in total) print total[n] "," n }' "$census" | sort -t, -k1,1nr | awk 'NR <= 5' |
  cut -d, -f2- >"$data/names"
awk -F, -v namesfile="$data/names" '
  BEGIN { while ((getline n < namesfile) > 0) top[++k] = n }
  NR > 1 { count[$1, $2] = $3; if (!($1 in seen)) { seen[$1] = 1; order[++m] = $1 } }
  END {
    for (i = 1; i <= m; ++i) {
      line = order[i] / 1000
      for (j = 1; j <= k; ++j) line = line " " ((order[i], top[j]) in count ? count[order[i], top[j]] : 0)
      print line
    }
  }' "$census" >"$data/census"
plotnames=""
j=1
while IFS= read -r name; do
  plotnames+="${plotnames:+, }'$data/census' using 1:$((j + 1)) with lines lw 1.5 title '$name'"
  j=$((j + 1))
done <"$data/names"

terminal="pngcairo size 1400,1800 font 'DejaVu Sans,10'"
gnuplot -e "set terminal pngcairo" 2>/dev/null || terminal="png size 1400,1800"

gnuplot <<GNUPLOT
set terminal $terminal
set output '$png'
set multiplot layout 4,2 title "$title" font ',14'
set key top left horizontal font ',9'
set grid
set xlabel 'thousands of moments'
set xrange [0:*]
set yrange [0:*]
set title 'population by stage'
plot '$data/all' using 1:$(column population) with lines lw 1.5 lc rgb 'black' title 'all', \
     '' using 1:$(column adults) with lines lc rgb 'dark-green' title 'adults', \
     '' using 1:$(column juveniles) with lines lc rgb 'orange' title 'juveniles', \
     '' using 1:$(column spores) with lines lc rgb 'purple' title 'spores', \
     '' using 1:$(column target_population) with lines dt 2 lc rgb 'grey' title 'target'
set title 'climate'
set offsets 0, 0, graph 0.05, 0
plot '$data/all' using 1:$(column climate) with lines lc rgb 'dark-green' notitle
set offsets 0, 0, 0, 0
set title 'births per 10,000 moments'
plot '$data/births' using 1:2 with linespoints pt 7 ps 0.4 title 'asexual', \
     '' using 1:3 with linespoints pt 7 ps 0.4 title 'sexual'
set title 'deaths by cause per 10,000 moments'
plot '$data/births' using 1:4 with linespoints pt 7 ps 0.4 title 'lost fight', \
     '' using 1:5 with linespoints pt 7 ps 0.4 title 'crashed', \
     '' using 1:6 with linespoints pt 7 ps 0.4 title 'starved', \
     '' using 1:7 with linespoints pt 7 ps 0.4 title 'hyperspaced', \
     '' using 1:8 with linespoints pt 7 ps 0.4 title 'other'
set title 'generation of the living'
plot '$data/all' using 1:$(column max_generation) with lines lw 1.5 title 'maximum', \
     '' using 1:$(column mean_generation) with lines title 'mean'
set title 'mean genome length (digits)'
plot '$data/all' using 1:$(column mean_genome_length) with lines lc rgb 'navy' notitle
set title 'species: names alive, and the five most numerous'
plot '$data/all' using 1:$(column species) with lines lw 2 lc rgb 'black' title 'names alive'${plotnames:+, $plotnames}
set title "the grid's cells, share of each kind"
set yrange [0:1]
plot '$data/cells' using 1:2 with lines lc rgb 'grey' title 'empty', \
     '' using 1:3 with lines lw 1.5 lc rgb 'dark-green' title 'grass', \
     for [k=2:8] '' using 1:(column(k + 2)) with lines title sprintf('%d', k)
unset multiplot
GNUPLOT
