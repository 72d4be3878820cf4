# Sourced by the data scripts: sets $sim to the orvel-sim to run (ORVEL_SIM, else one built in
# build-data/) and $work to a scratch folder removed on exit.
sim=${ORVEL_SIM:-}
if [ -z "$sim" ]; then
  cmake -S . -B build-data -DORVEL_BUILD_BENCH=OFF -DORVEL_BUILD_TESTS=OFF >/dev/null
  cmake --build build-data -j4 --target orvel-sim >/dev/null
  sim=build-data/cli/orvel-sim
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
