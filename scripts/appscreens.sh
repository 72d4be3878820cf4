# Sourced by the scripts that drive the desktop app on Xvfb for screenshots, with OUTDIR and
# BUILD_DIR as their first two arguments: sets `out` (OUTDIR, made and absolute) and `app` (the
# app, built), and `base`, a copy of the bundled base directory with the bundled options as the
# user's own (no boxes of a first run), removed when the script ends. Leaves the current folder
# at the repository's top.
out="$(mkdir -p "$1" && cd "$1" && pwd)"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --build "$2" -j3 --target orvel >/dev/null
app="$(cd "$2" && pwd)/src/app/orvel"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
cp -R data/. "$base"
cp "$base/protectd/default.opt" "$base/protectd/bugs.opt"
