# The servers the desktop tests and the soak benchmark run against, each of
# our own: Xvfb with openbox, PulseAudio with a null sink, JACK with the dummy
# driver. Sourced; the caller sets WORK_DIR (a folder of its own, removed by
# stop_servers) and SERVER_TIMEOUT, and traps stop_servers on EXIT.

XVFB_PID=""
OPENBOX_PID=""
PULSE_PID=""
SILENCE_PID=""
JACK_PID=""

stop_servers() {
    # Each is stopped by the PID this script started it with.
    local pid
    for pid in "$JACK_PID" "$SILENCE_PID" "$PULSE_PID" "$OPENBOX_PID" "$XVFB_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK_DIR"
}

# Waits until the command succeeds, at most SERVER_TIMEOUT seconds.
wait_for() {
    local what="$1"
    shift
    local deadline=$((SECONDS + SERVER_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            log "$what did not start within ${SERVER_TIMEOUT}s"
            return 1
        fi
        sleep 0.2
    done
}

start_xvfb() {
    # Xvfb picks a free display number itself and writes it to the fd.
    # -noreset: the server would otherwise reset, refusing connections, each
    # time its last client (a test's program) leaves.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$WORK_DIR/display" \
        >"$WORK_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for "Xvfb" test -s "$WORK_DIR/display"
    export DISPLAY=":$(head -n1 "$WORK_DIR/display")"
    wait_for "Xvfb" xdpyinfo
    log "Xvfb on $DISPLAY"
}

# A running window manager names its check window on the root, and that
# window names itself.
window_manager_runs() {
    local check
    check="$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{print $NF}')"
    [ -n "$check" ] && xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q "$check\$"
}

start_openbox() {
    # Its stock configuration; a home of its own, so a user's is left alone.
    local home="$WORK_DIR/openbox"
    mkdir -p "$home"
    HOME="$home" XDG_CONFIG_HOME="$home" XDG_CACHE_HOME="$home" openbox --sm-disable \
        >"$WORK_DIR/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    wait_for "openbox" window_manager_runs
    log "openbox manages $DISPLAY"
}

start_pulseaudio() {
    local runtime="$WORK_DIR/pulse"
    mkdir -p "$runtime"
    # A server of our own: its own runtime folder, no user configuration, a
    # null sink and its monitor remapped as the default capture device.
    HOME="$runtime" XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime" \
        PULSE_STATE_PATH="$runtime" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$runtime/native" \
        --load="module-null-sink sink_name=vondrel_null" \
        --load="module-remap-source master=vondrel_null.monitor source_name=vondrel_capture" \
        >"$WORK_DIR/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    export PULSE_SERVER="unix:$runtime/native"
    wait_for "PulseAudio" pactl info
    pactl set-default-sink vondrel_null
    pactl set-default-source vondrel_capture
    # A silent low-latency stream keeps the null sink delivering in small
    # steps instead of 2-second bursts.
    pacat --playback --device=vondrel_null --latency-msec=20 </dev/zero &
    SILENCE_PID=$!
    log "PulseAudio at $PULSE_SERVER"
}

# A JACK server that ends without leaving the machine's table of servers
# (eight places, in /dev/shm) keeps its place until a server of the same name
# starts: one killed, or a run cut off, would fill the table in a few runs.
# Places named after an earlier run of ours whose script is gone are taken
# back that way: a server started under the name and stopped at once.
reclaim_dead_jack_servers() {
    local registry=/dev/shm/jack-shm-registry name pid server
    [ -r "$registry" ] || return 0
    for name in $(grep -a -o 'vondrel-test-[0-9]*' "$registry" | sort -u); do
        pid="${name#vondrel-test-}"
        kill -0 "$pid" 2>/dev/null && continue
        jackd -n "$name" --no-realtime -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
        server=$!
        JACK_DEFAULT_SERVER="$name" JACK_NO_START_SERVER=1 wait_for "JACK $name" jack_lsp || true
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        log "took back the place of an earlier run's JACK server, $name"
    done
}

start_jack() {
    reclaim_dead_jack_servers
    # Synchronous mode, or MIDI messages are lost; a server name of our own,
    # so a user's server is left alone. A program that a test ends with a
    # signal leaves its client to the server, which waits ten client time-outs
    # for it in every cycle: 200 ms each (not 500) keeps that wait at 2 s, so
    # the next program's start is not held past its test's time-out.
    export JACK_DEFAULT_SERVER="vondrel-test-$$"
    export JACK_NO_START_SERVER=1
    jackd -n "$JACK_DEFAULT_SERVER" -S -t 200 --no-realtime -d dummy -r 48000 -p 256 \
        >"$WORK_DIR/jackd.log" 2>&1 &
    JACK_PID=$!
    wait_for "JACK" jack_lsp
    log "JACK server $JACK_DEFAULT_SERVER"
}

start_servers() {
    start_xvfb
    start_openbox
    start_pulseaudio
    start_jack
    # Tests compare rendered pixels; the same software renderer everywhere.
    export LIBGL_ALWAYS_SOFTWARE=1
}
