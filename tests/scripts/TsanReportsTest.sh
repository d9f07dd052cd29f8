#!/usr/bin/env bash
# How scripts/tsan-reports.awk sorts ThreadSanitizer's reports: each case is
# one report file and whether the test command lets it pass. The frames are
# written as the sanitizer writes them; "ours" is any frame under REPO.
#   bash TsanReportsTest.sh SOURCE-DIR
set -uo pipefail
# expect runs in this shell at the end of each pipeline, so it counts.
shopt -s lastpipe
SOURCE_DIR="$1"
REPO=/nowhere/vondrel/
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

ours='    #0 Surface::Draw() /nowhere/vondrel/scene/Surface.cpp:10:5 (tests+0x10)'
mesa='    #0 <null> <null> (swrast_dri.so+0x6d0cac)'
pulse='    #0 pa_stream_peek <null> (libpulsecommon-16.1.so+0x1234)'
other='    #0 <null> <null> (libunnamed.so.1+0x99)'
interceptor='    #0 pthread_mutex_lock <null> (tests+0x8c48a)'
lost='    [failed to restore the stack]'

# A data race: the current access's stack, then the previous one's, then a
# thread's creation and the place of the block (which never count).
race() {
    printf '==================\nWARNING: ThreadSanitizer: data race (pid=1)\n'
    printf '  Write of size 8 at 0x7b04 by thread T3:\n%s\n' "$1"
    printf '    #1 start_thread <null> (libc.so.6+0x89)\n\n'
    printf '  Previous read of size 8 at 0x7b04 by main thread:\n%s\n\n' "$2"
    printf '  Location is heap block of size 8 at 0x7b04 allocated by main thread:\n%s\n\n' "$ours"
    printf '  Thread T3 (tid=5, running) created by main thread at:\n%s\n\n' "$ours"
    printf 'SUMMARY: ThreadSanitizer: data race\n==================\n'
}

failures=0
# expect NAME pass|fail: sorts the report on standard input.
expect() {
    cat >"$WORK/$1"
    local verdict=pass
    awk -v repo="$REPO" -v libraries="$SOURCE_DIR/tests/tsan.supp" \
        -f "$SOURCE_DIR/scripts/tsan-reports.awk" "$WORK/$1" >"$WORK/$1.out" 2>&1 || verdict=fail
    if [ "$verdict" != "$2" ]; then
        echo "FAILED: $1 should $2, did $verdict:"
        cat "$WORK/$1.out"
        failures=$((failures + 1))
    fi
}

race "$mesa" "$(printf '%s\n%s' "$interceptor" "${mesa/\#0/\#1}")" | expect both-in-mesa pass
race "$pulse" "$mesa" | expect in-two-named-libraries pass
race "$pulse" "$(printf '%s\n%s' "${ours}" "${pulse/\#0/\#1}")" | expect ours-innermost fail
race "$(printf '%s\n%s' "$mesa" "${ours/\#0/\#1}")" "$mesa" | expect ours-outside-mesa pass
race "$pulse" "$other" | expect library-not-named fail
race "$pulse" "$lost" | expect stack-not-restored fail
{
    printf 'WARNING: ThreadSanitizer: data race (pid=1)\n'
    printf '  Write of size 8 at 0x7b04 by thread T3:\n%s\n\n' "$mesa"
    printf '  Previous write of size 8 at 0x7b04 by main thread:\n%s\n\n' "$mesa"
    printf '  As if synchronized via sleep:\n%s\n\n' "$ours"
    printf 'SUMMARY: ThreadSanitizer: data race\n'
} | expect sleep-is-no-access pass
{
    printf 'WARNING: ThreadSanitizer: signal-unsafe call inside of a signal (pid=1)\n%s\n\n' "$ours"
    printf 'SUMMARY: ThreadSanitizer: signal-unsafe call inside of a signal\n'
} | expect stack-without-heading fail
printf 'ThreadSanitizer: CHECK failed: tsan_rtl.cpp:1 "((0)) != (0)"\n' | expect sanitizer-stopped fail

[ $failures -eq 0 ] && echo "every report sorted as expected"
exit $((failures > 0))
