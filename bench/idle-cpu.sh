#!/usr/bin/env bash
# CPU of the real program with an empty scene and the editor open, under an
# Xvfb of its own, at the default frame pacing and, for comparison, unpaced.
# Prints the share of one core each used over the measured stretch; exits 1
# when the paced figure is above the limit (10 % of one core).
#
#   bash bench/idle-cpu.sh [SECONDS]      (default 10; build/vondrel must exist)
set -euo pipefail
REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BINARY="$REPO_DIR/build/vondrel"
SECONDS_MEASURED="${1:-10}"
LIMIT_PERCENT=10

[ -x "$BINARY" ] || { echo "build $BINARY first" >&2; exit 2; }
WORK_DIR="$(mktemp -d /tmp/vondrel-idle-cpu.XXXXXX)"
XVFB_PID=""
PROGRAM_PID=""
cleanup() {
    local pid
    for pid in "$PROGRAM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK_DIR/display" \
    >"$WORK_DIR/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK_DIR/display" ] && break
    sleep 0.1
done
[ -s "$WORK_DIR/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK_DIR/display")"
export LIBGL_ALWAYS_SOFTWARE=1

# Clock ticks of user and system time the process has used.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# measure LABEL [VAR=VALUE...]: starts the program, lets it settle, and
# prints the share of one core it used over SECONDS_MEASURED.
measure() {
    local label="$1"
    shift
    env "$@" "$BINARY" >"$WORK_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    sleep 3
    kill -0 "$PROGRAM_PID" 2>/dev/null || { echo "the program stopped" >&2; cat "$WORK_DIR/program.log" >&2; exit 1; }
    local ticks start end began ended
    ticks=$(getconf CLK_TCK)
    start=$(cpu_ticks "$PROGRAM_PID")
    began=$(date +%s.%N)
    sleep "$SECONDS_MEASURED"
    end=$(cpu_ticks "$PROGRAM_PID")
    ended=$(date +%s.%N)
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=""
    awk -v a="$start" -v b="$end" -v t="$ticks" -v s="$began" -v e="$ended" -v l="$label" \
        'BEGIN { p = 100 * (b - a) / t / (e - s); printf "%-34s %6.1f %% of one core\n", l, p; print p > "/dev/stderr" }' \
        2>"$WORK_DIR/percent"
    cat "$WORK_DIR/percent" >"$WORK_DIR/percent.$label"
}

echo "empty scene, editor open, Xvfb $DISPLAY, ${SECONDS_MEASURED}s each:"
measure paced -u VONDREL_FRAME_RATE
measure unlimited VONDREL_FRAME_RATE=unlimited
paced=$(cat "$WORK_DIR/percent.paced")
awk -v p="$paced" -v l="$LIMIT_PERCENT" 'BEGIN { exit !(p <= l) }' || {
    echo "paced: above $LIMIT_PERCENT % of one core" >&2
    exit 1
}
