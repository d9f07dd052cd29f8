#!/usr/bin/env bash
# Installs what is missing, builds Vondrel and runs the whole test suite:
# headless unit and program tests, and the desktop tests under Xvfb with the
# openbox window manager, a PulseAudio server that has a null sink and a JACK
# server with the dummy driver, then the device-thread tests again built with
# ThreadSanitizer. Exits non-zero when anything fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Seconds each server gets to come up, each test to finish, and the fuzzers
# (the bitmap decoder's, the scene reader's and the render's sound and MIDI
# file readers', side by side) to run.
SERVER_TIMEOUT=20
TEST_TIMEOUT=300
FUZZ_SECONDS=60

WORK_DIR="$(mktemp -d /tmp/vondrel-test.XXXXXX)"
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
trap stop_servers EXIT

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

start_jack() {
    # Synchronous mode, or MIDI messages are lost; a server name of our own,
    # so a user's server is left alone.
    export JACK_DEFAULT_SERVER="vondrel-test-$$"
    export JACK_NO_START_SERVER=1
    jackd -n "$JACK_DEFAULT_SERVER" -S --no-realtime -d dummy -r 48000 -p 256 >"$WORK_DIR/jackd.log" 2>&1 &
    JACK_PID=$!
    wait_for "JACK" jack_lsp
    log "JACK server $JACK_DEFAULT_SERVER"
}

# The bitmap decoder, the scene reader and the sound and MIDI file readers
# under libFuzzer with the sanitizers, side by side, each from its seeds and
# every input that ever failed it, for a bounded time. A new failing input is
# left in build-fuzz/artifacts/ and named in the log; keep it in
# tests/fuzz/regressions/ (bitmaps), tests/fuzz/scene-regressions/ (scenes),
# tests/fuzz/sound-regressions/ or tests/fuzz/midi-regressions/, which the
# unit tests replay.
run_fuzzer() {
    local fuzz_build="$REPO_DIR/build-fuzz"
    log "fuzzing the bitmap decoder, the scene reader and the sound and MIDI file readers for ${FUZZ_SECONDS}s"
    cmake -S "$REPO_DIR" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVONDREL_FUZZ=ON -DVONDREL_DESKTOP=OFF -DVONDREL_BENCH=OFF >/dev/null
    cmake --build "$fuzz_build" -j"$(nproc)" --target fuzz_bitmap_decoder fuzz_scene_reader \
        fuzz_sound_file fuzz_midi_file
    mkdir -p "$WORK_DIR/bitmap-corpus" "$WORK_DIR/scene-corpus" "$WORK_DIR/sound-corpus" \
        "$WORK_DIR/midi-corpus" "$fuzz_build/artifacts"
    # Every file kept, but the placeholders that keep empty folders in git.
    find "$REPO_DIR"/tests/fuzz/seeds "$REPO_DIR"/tests/fuzz/regressions -maxdepth 1 -type f \
        ! -name .gitkeep -exec cp -t "$WORK_DIR/bitmap-corpus" {} +
    find "$REPO_DIR"/tests/fuzz/scene-seeds "$REPO_DIR"/tests/fuzz/scene-regressions -maxdepth 1 \
        -type f ! -name .gitkeep -exec cp -t "$WORK_DIR/scene-corpus" {} +
    find "$REPO_DIR"/tests/fuzz/sound-seeds "$REPO_DIR"/tests/fuzz/sound-regressions -maxdepth 1 \
        -type f ! -name .gitkeep -exec cp -t "$WORK_DIR/sound-corpus" {} +
    find "$REPO_DIR"/tests/fuzz/midi-seeds "$REPO_DIR"/tests/fuzz/midi-regressions -maxdepth 1 \
        -type f ! -name .gitkeep -exec cp -t "$WORK_DIR/midi-corpus" {} +
    "$fuzz_build/tests/fuzz/fuzz_bitmap_decoder" -max_total_time="$FUZZ_SECONDS" -max_len=8192 \
        -rss_limit_mb=2560 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$fuzz_build/artifacts/" "$WORK_DIR/bitmap-corpus" \
        2>"$WORK_DIR/fuzz-bitmap.log" &
    local bitmap_pid=$!
    "$fuzz_build/tests/fuzz/fuzz_scene_reader" -max_total_time="$FUZZ_SECONDS" -max_len=16384 \
        -rss_limit_mb=2560 -timeout=30 -print_final_stats=1 \
        -dict="$REPO_DIR/tests/fuzz/scene.dict" \
        -artifact_prefix="$fuzz_build/artifacts/" "$WORK_DIR/scene-corpus" \
        2>"$WORK_DIR/fuzz-scene.log" &
    local scene_pid=$!
    "$fuzz_build/tests/fuzz/fuzz_sound_file" -max_total_time="$FUZZ_SECONDS" -max_len=8192 \
        -rss_limit_mb=2560 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$fuzz_build/artifacts/" "$WORK_DIR/sound-corpus" \
        2>"$WORK_DIR/fuzz-sound.log" &
    local sound_pid=$!
    "$fuzz_build/tests/fuzz/fuzz_midi_file" -max_total_time="$FUZZ_SECONDS" -max_len=4096 \
        -rss_limit_mb=2560 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$fuzz_build/artifacts/" "$WORK_DIR/midi-corpus" \
        2>"$WORK_DIR/fuzz-midi.log" &
    local midi_pid=$!
    local failed=0 name
    wait "$bitmap_pid" || failed=1
    wait "$scene_pid" || failed=$((failed + 2))
    wait "$sound_pid" || failed=$((failed + 4))
    wait "$midi_pid" || failed=$((failed + 8))
    for name in bitmap scene sound midi; do
        tail -n 6 "$WORK_DIR/fuzz-$name.log" >&2
    done
    if [ $failed -ne 0 ]; then
        [ $((failed & 1)) -ne 0 ] && tail -n 40 "$WORK_DIR/fuzz-bitmap.log" >&2
        [ $((failed & 2)) -ne 0 ] && tail -n 40 "$WORK_DIR/fuzz-scene.log" >&2
        [ $((failed & 4)) -ne 0 ] && tail -n 40 "$WORK_DIR/fuzz-sound.log" >&2
        [ $((failed & 8)) -ne 0 ] && tail -n 40 "$WORK_DIR/fuzz-midi.log" >&2
        log "a fuzzer found a failing input:" "$fuzz_build"/artifacts/*
        return 1
    fi
}

# The tests of the device threads (sound capture, MIDI, tones), built with
# ThreadSanitizer in a folder of their own and run against the same servers;
# any report fails them. tests/tsan.supp names what is suppressed, all of it
# inside Mesa, SDL and the sound servers' client libraries.
run_thread_sanitizer() {
    local tsan_build="$REPO_DIR/build-tsan"
    log "building the device-thread tests with ThreadSanitizer"
    cmake -S "$REPO_DIR" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVONDREL_SANITIZE=thread -DVONDREL_BENCH=OFF >/dev/null
    cmake --build "$tsan_build" -j"$(nproc)" --target unit_input_tests program_input_tests \
        program_modifiers_tests \
        desktop_input_tests desktop_input_program desktop_jack_sender \
        desktop_process_tests desktop_helper_program
    log "running the device-thread tests under ThreadSanitizer"
    local failed=0 run
    export TSAN_OPTIONS="suppressions=$REPO_DIR/tests/tsan.supp halt_on_error=1 exitcode=66"
    for run in "tests/unit_input_tests" "tests/program_input_tests" \
        "tests/program_modifiers_tests --gtest_filter=LiveInputTest.*" \
        "tests/desktop/desktop_input_tests" \
        "tests/desktop/desktop_process_tests --gtest_filter=ToneTest.*"; do
        # shellcheck disable=SC2086
        if ! timeout "$TEST_TIMEOUT" "$tsan_build"/$run --gtest_brief=1 >"$WORK_DIR/tsan.log" 2>&1; then
            grep -E "FAILED|Failure|WARNING: ThreadSanitizer" -A12 "$WORK_DIR/tsan.log" | head -n 60 >&2
            log "ThreadSanitizer run failed: $run"
            failed=1
        fi
    done
    unset TSAN_OPTIONS
    return $failed
}

# ctest runs every case in a process of its own; each unit and program test
# binary must also pass with all its cases in one process, in a random order,
# so no case depends on state another left behind. The seed is printed.
run_in_one_process() {
    log "running each unit and program test binary as one process, shuffled"
    local binary seed failed=0
    for binary in "$BUILD_DIR"/tests/unit_*_tests "$BUILD_DIR"/tests/program_*_tests; do
        seed=$((RANDOM % 99999 + 1))
        if ! timeout "$TEST_TIMEOUT" "$binary" --gtest_shuffle --gtest_random_seed="$seed" \
            --gtest_brief=1 >"$WORK_DIR/one-process.log" 2>&1; then
            grep -E "FAILED|Failure" -A3 "$WORK_DIR/one-process.log" | head -n 40 >&2
            log "$(basename "$binary") failed as one process with --gtest_random_seed=$seed"
            failed=1
        fi
    done
    return $failed
}

install_missing_packages
build_tree
start_xvfb
start_openbox
start_pulseaudio
start_jack

# Tests compare rendered pixels; the same software renderer everywhere.
export LIBGL_ALWAYS_SOFTWARE=1
# The program keeps its recovery copies in the user's state folder; here it
# is one of the test run's own.
export XDG_STATE_HOME="$WORK_DIR/state"
run_fuzzer
log "running the tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout "$TEST_TIMEOUT"
run_in_one_process
run_thread_sanitizer
