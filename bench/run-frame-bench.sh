#!/usr/bin/env bash
# The frame benchmark for 1, 2 and all cores: each run pins the process to
# that many processors and sets LP_NUM_THREADS to match (0 on one core, where
# llvmpipe rasterises on the drawing thread); inside a run the variants
# alternate pair by pair. Extra arguments go to every run (for example
# --pairs 400).
#
#   bash bench/run-frame-bench.sh [ARGS...]      (after a build)
set -euo pipefail
REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BENCH="$REPO_DIR/build/bench/bench_surface_frame"
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 2; }
ALL="$(nproc)"

echo "== 1 core"
"$BENCH" --cores 1 "$@" frame deform draw pixels
echo "== 2 cores"
"$BENCH" --cores 2 "$@" frame draw
echo "== all $ALL cores"
"$BENCH" --cores "$ALL" "$@" frame draw
