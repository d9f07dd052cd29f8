#!/usr/bin/env bash
# Installs what is missing, builds Vondrel and runs the whole test suite:
#   fuzz      every file reader under libFuzzer with ASan and UBSan, a bounded
#             time each, from the seeds and every input that ever failed
#   tests     the headless unit and program tests, and the desktop tests under
#             Xvfb with the openbox window manager, a PulseAudio server with a
#             null sink and a JACK server with the dummy driver; then each
#             unit and program binary again as one shuffled process
#   asan      all of those tests again built with AddressSanitizer,
#             UndefinedBehaviorSanitizer and leak checking
#   tsan      every test that crosses threads built with ThreadSanitizer
# "bash scripts/test.sh tsan" runs only the steps named; without any, all of
# them. Exits non-zero when anything fails: a failed test, a sanitizer report
# of ours, a fuzzer's failing input, or a step that does not end in time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ALL_STEPS=(fuzz tests asan tsan)

# Seconds each server gets to come up, each test (ctest's and a binary run
# as one process) to finish, and each fuzz target to run.
SERVER_TIMEOUT=20
TEST_TIMEOUT=300
FUZZ_SECONDS=30

# The fuzz targets, one line each: the target, the folders under tests/fuzz/
# of its seeds and of the inputs that once failed it, the longest input it is
# given, and a dictionary of its format's words, if any. A new file reader's
# fuzz target is one more line.
FUZZ_TARGETS=(
    "fuzz_bitmap_decoder seeds regressions 8192"
    "fuzz_clipboard_picture clipboard-seeds clipboard-regressions 65536"
    "fuzz_parse_number number-seeds number-regressions 512"
    "fuzz_scene_reader scene-seeds scene-regressions 16384 scene.dict"
    "fuzz_sound_file sound-seeds sound-regressions 8192"
    "fuzz_midi_file midi-seeds midi-regressions 4096"
    "fuzz_osc_address osc-seeds osc-regressions 256 osc.dict"
)

# The tests that cross threads, run under ThreadSanitizer: a test binary
# (from build-tsan) and its gtest filter, one line each. The scene file
# tests hand recovery copies to the thread that writes them. The offline
# render is not among them: it feeds its inputs on its own thread between
# frames and starts no other.
TSAN_TESTS=(
    "tests/unit_windows_tests *"
    "tests/unit_headless_tests *"
    "tests/unit_input_tests *"
    "tests/program_input_tests *"
    "tests/program_modifiers_tests LiveInputTest.*:AnalysisModifiersTest.*:BeatModifierTest.*:ControllerTest.*"
    "tests/program_capture_tests *"
    "tests/unit_osc_tests *"
    "tests/program_editor_tests OscServerTest.*"
    "tests/program_scenefiles_tests *"
    "tests/desktop/desktop_input_tests *"
    "tests/desktop/desktop_process_tests ToneTest.*"
    "tests/desktop/desktop_backend_tests Clipboard*"
)
# What those binaries need built, helpers included.
TSAN_TARGETS=(
    unit_windows_tests unit_headless_tests unit_input_tests program_input_tests
    program_modifiers_tests program_scenefiles_tests program_capture_tests unit_osc_tests
    program_editor_tests
    desktop_input_tests desktop_input_program desktop_jack_sender
    desktop_process_tests desktop_helper_program desktop_backend_tests
)

WORK_DIR="$(mktemp -d /tmp/vondrel-test.XXXXXX)"
source "$REPO_DIR/scripts/servers.sh"
trap stop_servers EXIT

# Configures a build folder with clang and the given options, and builds the
# targets named (everything without any).
build_with_clang() {
    local folder="$1" targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        targets+=(--target "$1")
        shift
    done
    [ $# -gt 0 ] && shift
    cmake -S "$REPO_DIR" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVONDREL_BENCH=OFF \
        -DVONDREL_WARNINGS_AS_ERRORS=ON "$@" \
        >/dev/null || return 1
    cmake --build "$folder" -j"$(nproc)" "${targets[@]}"
}

# Each fuzz target under libFuzzer with ASan and UBSan, from its seeds and
# every input that ever failed it, for FUZZ_SECONDS. A new failing input is
# left in build-fuzz/artifacts/ and named in the log; keep it in the target's
# regressions folder, which every later run starts from.
run_fuzzers() {
    local fuzz_build="$REPO_DIR/build-fuzz" line target seeds regressions max_len dict
    local targets=() failed=0
    for line in "${FUZZ_TARGETS[@]}"; do
        read -r target _ <<<"$line"
        targets+=("$target")
    done
    log "building the fuzz targets"
    build_with_clang "$fuzz_build" "${targets[@]}" -- -DVONDREL_FUZZ=ON -DVONDREL_DESKTOP=OFF ||
        return 1
    mkdir -p "$fuzz_build/artifacts"
    for line in "${FUZZ_TARGETS[@]}"; do
        read -r target seeds regressions max_len dict <<<"$line"
        local corpus="$WORK_DIR/corpus-$target" options=()
        mkdir -p "$corpus"
        # Every file kept, but the placeholders that keep empty folders in git.
        find "$REPO_DIR/tests/fuzz/$seeds" "$REPO_DIR/tests/fuzz/$regressions" -maxdepth 1 \
            -type f ! -name .gitkeep -exec cp -t "$corpus" {} +
        [ -n "$dict" ] && options+=(-dict="$REPO_DIR/tests/fuzz/$dict")
        log "fuzzing $target for ${FUZZ_SECONDS}s"
        # The time-out ends a fuzzer that stops answering (its own
        # -max_total_time is only checked between inputs).
        if ! timeout $((FUZZ_SECONDS + 60)) "$fuzz_build/tests/fuzz/$target" \
            -max_total_time="$FUZZ_SECONDS" -max_len="$max_len" -rss_limit_mb=2560 -timeout=30 \
            -print_final_stats=1 "${options[@]}" -artifact_prefix="$fuzz_build/artifacts/$target-" \
            "$corpus" 2>"$WORK_DIR/fuzz-$target.log"; then
            tail -n 40 "$WORK_DIR/fuzz-$target.log" >&2
            log "$target failed; its input:" "$fuzz_build/artifacts/$target-"*
            note_failure "fuzz: $target found an input that fails:" "$fuzz_build/artifacts/$target-"*
            log "keep it in tests/fuzz/$regressions/"
            failed=1
            continue
        fi
        grep -E "DONE|stat::number_of_executed_units" "$WORK_DIR/fuzz-$target.log" | tail -n 2 >&2
    done
    return $failed
}

# ctest runs every case in a process of its own; each unit and program test
# binary must also pass with all its cases in one process, in a random order,
# so no case depends on state another left behind. The seed is printed.
run_in_one_process() {
    local build="$1" reports="${2:-}" binary seed failed=0
    log "running each unit and program test binary in $build as one process, shuffled"
    for binary in "$build"/tests/unit_*_tests "$build"/tests/program_*_tests; do
        seed=$((RANDOM % 99999 + 1))
        if ! run_binary_in_one_process "$binary" "$seed"; then
            if [ -n "$reports" ] && set_tracer_crashes_aside "$reports" &&
                run_binary_in_one_process "$binary" "$seed"; then
                continue
            fi
            grep -E "FAILED|Failure|ERROR: |runtime error" -A3 "$WORK_DIR/one-process.log" |
                head -n 40 >&2
            log "$(basename "$binary") failed as one process with --gtest_random_seed=$seed"
            note_failure "$(basename "$build"): $(basename "$binary") failed as one process" \
                "with --gtest_random_seed=$seed:" \
                "$(grep -E -m 3 "FAILED|ERROR: |runtime error" "$WORK_DIR/one-process.log" | tr '\n' ' ')"
            failed=1
        fi
    done
    return $failed
}

# Why a step failed, a line each, kept for the end of the run: a long log is
# often read only at its start and its end.
note_failure() {
    echo "$*" >>"$WORK_DIR/failures"
}

run_binary_in_one_process() {
    timeout "$TEST_TIMEOUT" "$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_brief=1 \
        >"$WORK_DIR/one-process.log" 2>&1
}

# LeakSanitizer's own tracer now and then crashes while it stops a process's
# threads for the leak check at exit ("Tracer caught signal 11"), after every
# test in it has passed: a fault of the sanitizer, not of the program. When
# every report in the folder is such a crash and nothing else, they are moved
# aside (kept beside the folder) and the answer is true, so the caller runs
# what failed once more; any other report is left to fail the step.
set_tracer_crashes_aside() {
    local folder="$1" report
    compgen -G "$folder/*" >/dev/null || return 1
    for report in "$folder"/*; do
        grep -q "LeakSanitizer has encountered a fatal error" "$report" || return 1
        ! grep -q -E "ERROR: |runtime error|SUMMARY" "$report" || return 1
    done
    mkdir -p "$folder-tracer-crashes"
    for report in "$folder"/*; do
        log "LeakSanitizer's tracer crashed; running again what failed: $report"
        mv "$report" "$folder-tracer-crashes/"
    done
}

run_ctest() {
    local build="$1" failed_list="$1/Testing/Temporary/LastTestsFailed.log"
    log "running the tests in $build"
    if ! ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout "$TEST_TIMEOUT" \
        --progress; then
        note_failure "$(basename "$build"): ctest failed:" \
            "$( [ -f "$failed_list" ] && cut -d: -f2- "$failed_list" | tr '\n' ' ')"
        return 1
    fi
}

run_tests() {
    build_tree -DVONDREL_WARNINGS_AS_ERRORS=ON || return 1
    local failed=0
    run_ctest "$BUILD_DIR" || failed=1
    run_in_one_process "$BUILD_DIR" || failed=1
    return $failed
}

# Every process the sanitizers watch writes its reports into a file of its
# own under the folder (the desktop tests' programs too, whose output no test
# reads); any file there fails the step.
sanitizer_reports_fail() {
    local folder="$1" what="$2" report
    compgen -G "$folder/*" >/dev/null || return 0
    for report in "$folder"/*; do
        log "$what report: $report"
        note_failure "$what report $(basename "$report"):" \
            "$(grep -E -m 2 "ERROR: |SUMMARY|runtime error|fatal error" "$report" | tr '\n' ' ')" \
            "$(grep -E -m 1 " in .* $REPO_DIR/" "$report")"
        head -n 60 "$report" >&2
    done
    return 1
}

# Every unit, program and desktop test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, leak checking on. tests/lsan.supp names the
# libraries whose own blocks are let pass, each with its reason.
run_address_sanitizer() {
    local asan_build="$REPO_DIR/build-asan" reports="$WORK_DIR/asan-reports" failed=0
    log "building everything with AddressSanitizer and UndefinedBehaviorSanitizer"
    build_with_clang "$asan_build" -- -DVONDREL_SANITIZE=address || return 1
    mkdir -p "$reports"
    # __tls_get_addr is not intercepted: with the many libraries the sound
    # analysis brings in, this compiler's leak checker misreads glibc's table
    # of dynamic thread-local blocks and its tracer now and then crashes at
    # exit (seen in the cases that start the program twice). Without it the
    # check still sees those blocks: glibc allocates them with the checked
    # malloc.
    export ASAN_OPTIONS="detect_leaks=1 log_path=$reports/asan log_exe_name=1 strict_string_checks=1 detect_stack_use_after_return=1 check_initialization_order=1 intercept_tls_get_addr=0"
    export LSAN_OPTIONS="suppressions=$REPO_DIR/tests/lsan.supp print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 log_path=$reports/ubsan"
    if ! run_ctest "$asan_build"; then
        if set_tracer_crashes_aside "$reports"; then
            if ctest --test-dir "$asan_build" --output-on-failure --rerun-failed \
                --timeout "$TEST_TIMEOUT"; then
                note_failure "(the failures above were LeakSanitizer's tracer crashing;" \
                    "they passed when run again)"
            else
                note_failure "build-asan: the tests run again after the tracer's crash failed"
                failed=1
            fi
        else
            failed=1
        fi
    fi
    run_in_one_process "$asan_build" "$reports" || failed=1
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
    sanitizer_reports_fail "$reports" "AddressSanitizer" || failed=1
    return $failed
}

# The tests that cross threads (TSAN_TESTS) built with ThreadSanitizer and run
# against the same servers. The reports go to files, and scripts/tsan-reports.awk
# sorts them: a report with a frame of our sources in any of its accesses
# fails the run; one wholly inside a library that tests/tsan.supp names (each
# with its reason) is counted and let pass; any other fails too.
run_thread_sanitizer() {
    local tsan_build="$REPO_DIR/build-tsan" reports="$WORK_DIR/tsan-reports" failed=0 line
    log "building the tests that cross threads with ThreadSanitizer"
    build_with_clang "$tsan_build" "${TSAN_TARGETS[@]}" -- -DVONDREL_SANITIZE=thread || return 1
    mkdir -p "$reports"
    # Every report is written and sorted afterwards, so none stops a program
    # or changes its exit code; the longest history, so a previous access's
    # stack is found.
    export TSAN_OPTIONS="halt_on_error=0 exitcode=0 history_size=7 second_deadlock_stack=1 log_path=$reports/tsan"
    for line in "${TSAN_TESTS[@]}"; do
        local binary filter
        read -r binary filter <<<"$line"
        log "ThreadSanitizer: $binary $filter"
        if ! timeout "$TEST_TIMEOUT" "$tsan_build/$binary" --gtest_filter="$filter" \
            --gtest_brief=1 >"$WORK_DIR/tsan.log" 2>&1; then
            grep -E "FAILED|Failure" -A12 "$WORK_DIR/tsan.log" | head -n 60 >&2
            log "failed under ThreadSanitizer: $binary $filter"
            note_failure "tsan: $binary $filter failed:" \
                "$(grep -E -m 3 "FAILED|Failure" "$WORK_DIR/tsan.log" | tr '\n' ' ')"
            failed=1
        fi
    done
    unset TSAN_OPTIONS
    # The reports are kept in build-tsan/reports/ for a closer look.
    rm -rf "$tsan_build/reports"
    if compgen -G "$reports/*" >/dev/null; then
        cp -r "$reports" "$tsan_build/reports"
        awk -v repo="$REPO_DIR/" -v libraries="$REPO_DIR/tests/tsan.supp" \
            -f "$REPO_DIR/scripts/tsan-reports.awk" "$reports"/* >&2 || {
            note_failure "tsan: a report names our sources (see the reports above)"
            failed=1
        }
    fi
    return $failed
}

main() {
    local steps=("$@") step failed=0
    [ ${#steps[@]} -gt 0 ] || steps=("${ALL_STEPS[@]}")
    for step in "${steps[@]}"; do
        case " ${ALL_STEPS[*]} " in
        *" $step "*) ;;
        *)
            log "unknown step $step; the steps are: ${ALL_STEPS[*]}"
            return 2
            ;;
        esac
    done
    install_missing_packages
    start_servers
    # The program keeps its recovery copies in the user's state folder; here it
    # is one of the test run's own.
    export XDG_STATE_HOME="$WORK_DIR/state"
    for step in "${steps[@]}"; do
        local started=$SECONDS step_failed=0
        case "$step" in
        fuzz) run_fuzzers || step_failed=1 ;;
        tests) run_tests || step_failed=1 ;;
        asan) run_address_sanitizer || step_failed=1 ;;
        tsan) run_thread_sanitizer || step_failed=1 ;;
        esac
        log "step $step took $((SECONDS - started))s"
        if [ $step_failed -ne 0 ]; then
            failed=1
            note_failure "step $step failed"
        fi
    done
    if [ $failed -ne 0 ] && [ -s "$WORK_DIR/failures" ]; then
        log "what failed, in order:"
        sed 's/^/   /' "$WORK_DIR/failures" >&2
    fi
    [ $failed -eq 0 ] && log "all steps passed" || log "some step failed"
    return $failed
}

main "$@"
