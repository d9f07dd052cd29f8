#!/usr/bin/env bash
# The soak benchmark (not part of the test command): builds, starts the test
# servers, noise playing into the capture's null sink, a JACK MIDI sender at a
# show's rate and bench_soak for the minutes given (60 by default), and exits
# with its verdict. The binaries run from copies, so a rebuild meanwhile
# leaves them alone.
#   bash bench/soak.sh [MINUTES] [NOTES-A-SECOND]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

MINUTES="${1:-60}"
NOTE_RATE="${2:-200}"
SERVER_TIMEOUT=20
WORK_DIR="$(mktemp -d /tmp/vondrel-soak.XXXXXX)"
SENDER_PID=""
NOISE_PID=""
source "$REPO_DIR/scripts/servers.sh"
stop_all() {
    local pid
    for pid in "$SENDER_PID" "$NOISE_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stop_servers
}
trap stop_all EXIT

install_missing_packages
build_tree
start_servers
cp "$BUILD_DIR/bench/bench_soak" "$BUILD_DIR/tests/desktop/desktop_jack_sender" "$WORK_DIR"/
# Sound for the capture to measure: noise at half of full scale.
pacat --playback --device=vondrel_null --raw --format=u8 --rate=16384 --channels=1 \
    --volume=32768 /dev/urandom &
NOISE_PID=$!
export VONDREL_MIDI=jack
client="vondrel-soak-$$"
"$WORK_DIR/desktop_jack_sender" --flood "$client" "$NOTE_RATE" \
    $((MINUTES * 60 + 120)) >"$WORK_DIR/sender.log" 2>&1 &
SENDER_PID=$!
wait_for "the MIDI sender" grep -q ready "$WORK_DIR/sender.log"
log "soak: $MINUTES minutes, $NOTE_RATE notes a second"
# The soak ends by itself; the time-out only ends one that hangs.
timeout $((MINUTES * 60 + 300)) "$WORK_DIR/bench_soak" "$MINUTES" Remapped "$client:out"
