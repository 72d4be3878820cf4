# Judges one seed's statistics (an orvel-sim run CSV) against the criteria of check_evolution.sh;
# prints one line and exits 1 when the seed fails.
#   awk -v seed=N -v window=50000 -v block=100000 -v mingen=200 -f evolution_criteria.awk seedN.csv
BEGIN { FS = "," }
NR == 1 {
  for (i = 1; i <= NF; ++i) {
    col[$i] = i
    if ($i ~ /^deaths_/) deathcol[++deathcols] = i
    if ($i ~ /^cells_/) cellcol[++cellcols] = i
  }
  for (k = 1; k <= 9; ++k) kindcol[k] = col[k == 1 ? "cells_grass" : "cells_" k]
  next
}
{
  n = NR - 1
  moment[n] = $col["moment"]
  pop = $col["population"] + 0
  if (n == 1 || pop < low) low = pop
  if (pop > high) high = pop
  births[n] = $col["births_asexual"] + $col["births_sexual"]
  deaths[n] = 0
  for (i = 1; i <= deathcols; ++i) deaths[n] += $deathcol[i]
  maxgen[n] = $col["max_generation"] + 0
  # The highest generation reached so far.
  record[n] = (n > 1 && record[n - 1] > maxgen[n]) ? record[n - 1] : maxgen[n]
  species = $col["species"] + 0
  cells = 0
  for (i = 1; i <= cellcols; ++i) cells += $cellcol[i]
  # The largest share of the grid that one kind of atom other than grass has held.
  for (k = 2; k <= 9; ++k) {
    share = cells ? $kindcol[k] / cells : 0
    if (share > heaviest) { heaviest = share; heavykind = k; heavymoment = moment[n] }
  }
}
END {
  last = n
  step = (last > 1) ? moment[2] - moment[1] : 1
  # Sliding windows of `window` moments over the intervals between lines (the whole run when shorter).
  w = int(window / step)
  if (w > last - 1) w = last - 1
  if (w < 1) w = 1
  sumB = sumD = 0
  for (i = 2; i <= last; ++i) {
    sumB += births[i]; sumD += deaths[i]
    if (i - w >= 2) { sumB -= births[i - w]; sumD -= deaths[i - w] }
    if (i - 1 >= w) { if (sumB == 0) ++quietB; if (sumD == 0) ++quietD }
  }
  # Every block of moments reaches a generation higher than any before it.
  b = int(block / step)
  for (i = 1 + b; i <= last; i += b) { ++blocks; if (record[i] <= record[i - b]) ++stalls }
  fail = ""
  if (low == 0) fail = fail ", died out"
  if (quietB) fail = fail ", windows without births"
  if (quietD) fail = fail ", windows without deaths"
  if (stalls) fail = fail ", generation stalls"
  if (maxgen[last] < mingen) fail = fail ", generation below " mingen
  if (species < 2) fail = fail ", one species"
  if (heaviest > 0.25) fail = fail ", atoms of " heavykind " over a quarter of the grid"
  printf "seed %s: %s  %d moments; population %d..%d; windows of %d moments without births %d, without deaths %d; ", \
    seed, (fail == "") ? "PASS" : "FAIL", moment[last], low, high, w * step, quietB + 0, quietD + 0
  printf "max generation %d at the end, %d reached, no new highest in %d of %d blocks; species at the end %d; ", \
    maxgen[last], record[last], stalls + 0, blocks + 0, species
  printf "atoms of one kind at most %.0f %% of the grid (%s, at moment %d)%s\n", \
    100 * heaviest, heavykind, heavymoment, (fail == "") ? "" : " (" substr(fail, 3) ")"
  exit (fail == "") ? 0 : 1
}
