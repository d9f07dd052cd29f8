#!/usr/bin/env bash
# The quit benchmark (not part of the test command): the real program under
# servers of its own (Xvfb, PulseAudio, JACK and a JACK MIDI sender), quit by
# closing its main window, once with a sound input capturing and a MIDI input
# open and once with none, the two alternated for the rounds given. Prints
# each time from the close to the end, the medians and their ratio; exits 1
# when either median is above the limit (0.2 s).
#
# The null sink is left idle, with no stream but the program's own, as a
# quiet desktop's sink is: its server then asks the program's playback for
# more only every second or two.
#
#   bash bench/quit-time.sh [ROUNDS]      (default 5; build/ must hold the program)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

ROUNDS="${1:-5}"
LIMIT_SECONDS=0.2
BENCH="$BUILD_DIR/bench/bench_quit_time"
SENDER="$BUILD_DIR/tests/desktop/desktop_jack_sender"
for binary in "$BUILD_DIR/vondrel" "$BENCH" "$SENDER"; do
    [ -x "$binary" ] || { echo "build $binary first" >&2; exit 2; }
done
SERVER_TIMEOUT=20
WORK_DIR="$(mktemp -d /tmp/vondrel-quit-time.XXXXXX)"
SENDER_PID=""
source "$REPO_DIR/scripts/servers.sh"
stop_all() {
    if [ -n "$SENDER_PID" ]; then
        kill "$SENDER_PID" 2>/dev/null || true
        wait "$SENDER_PID" 2>/dev/null || true
    fi
    stop_servers
}
trap stop_all EXIT

start_xvfb
# Without the silent stream the test servers play into the sink, which stays
# idle.
pacat() { :; }
start_pulseaudio
unset -f pacat
start_jack
export LIBGL_ALWAYS_SOFTWARE=1

# A MIDI port for the input; it lingers until it is stopped.
"$SENDER" vondrel-quit 3600 7f3c90 >"$WORK_DIR/sender.log" 2>&1 &
SENDER_PID=$!
wait_for "the JACK sender" grep -q ready "$WORK_DIR/sender.log"

"$BENCH" "$BUILD_DIR/vondrel" "$ROUNDS" 0 | tee "$WORK_DIR/result"
# Both quits are held to the limit: the one with inputs open, and the one
# without, whose tone device alone once held it up.
awk -v l="$LIMIT_SECONDS" '/^median/ {
    if ($5 > l || $9 > l) { printf "a quit took %s s (no inputs) and %s s (inputs open), above %s s\n", $5, $9, l > "/dev/stderr"; exit 1 }
}' "$WORK_DIR/result"
