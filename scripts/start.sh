#!/usr/bin/env bash
# Installs what is missing, builds orvel and runs a world of the standard organism headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orvel-sim
exec build/cli/orvel-sim run "$@"
