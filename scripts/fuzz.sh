#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), all at once.
# Seeds come from the bundled data; new findings are kept in build-fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_BUILD_FUZZ=ON \
  -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
declare -A seeds=([fuzz_world]="data/*.wld" [fuzz_border]="" [fuzz_genepool]="data/*.gpl"
                  [fuzz_genome]="data/protectd/org*.ini" [fuzz_options]="data/protectd/*.opt"
                  [fuzz_names]="data/protectd/names.ini")
pids=()
for target in "${!seeds[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  for f in ${seeds[$target]}; do [[ -f $f ]] && cp "$f" "$corpus/"; done
  build-fuzz/fuzz/$target "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
for target in "${!seeds[@]}"; do
  echo "$target: $(grep -E '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}') runs"
done
if ((failed)); then
  grep -l -E 'ERROR|crash|deadly|timeout' build-fuzz/*.log | while read -r log; do echo "== $log"; tail -40 "$log"; done
  exit 1
fi
