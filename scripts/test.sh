#!/usr/bin/env bash
# Installs what is missing, builds orvel and runs every test: the whole build with the desktop
# app (its real-display suite under Xvfb among them), the mail exchange end to end with real mail
# servers, a short run of every fuzzer, the core's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the moments shared over threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
scripts/deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_BUILD_GUI=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# What the real-display suite measured.
cat build/tests/display/report/figures.txt 2>/dev/null || true

# Worlds joined by mail through real Postfix and Dovecot on loopback (installed and started here).
tests/e2e/exchange.sh build

# The bundled world keeps evolving: the criteria on one short run (the full check is a report).
ORVEL_SIM=build/cli/orvel-sim scripts/check_evolution.sh -m 20000 -s 1

scripts/fuzz.sh "${ORVEL_FUZZ_SECONDS:-45}"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_TSAN=ON -DORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target test_sim test_cli
export TSAN_OPTIONS="halt_on_error=1"
build-tsan/tests/test_sim --gtest_filter='RandomJump*:WorkerPool*:SharedMoment*'
build-tsan/tests/test_cli --gtest_filter='ThreadCount*'
