# Sorts ThreadSanitizer's reports (the files given) for the test command.
#
# ThreadSanitizer's own suppressions drop a report when any frame of it
# matches, so suppressing a library would also hide a race of ours that runs
# on that library's thread (a sound or MIDI callback). Here a report fails
# when any frame of its accesses lies in our sources (repo, with the build
# folders' mirrors of them); the stacks that only say where a thread was
# started or a block allocated do not count. A report none of whose accesses
# is ours passes only when one of them lies in a library that the file
# `libraries` names (tests/tsan.supp, each with its reason). Anything else
# fails: a report of neither kind, a stack that could not be restored, or a
# sanitizer that stopped.
#
#   awk -v repo=/path/to/repo/ -v libraries=tests/tsan.supp -f tsan-reports.awk FILE...

BEGIN {
    while ((getline line < libraries) > 0) {
        if (line ~ /^[ \t]*(#|$)/)
            continue
        sub(/^[a-z_]+:/, "", line)
        Library[++LibraryCount] = line
    }
    close(libraries)
    InReport = 0
    Failed = 0
}

function start_report(line) {
    InReport = 1
    Text = line "\n"
    Ours = 0
    Unknown = 0
    Hit = ""
    Section = "access"
    # A leaked thread's report is the stack that started it.
    Leak = line ~ /thread leak/
}

function end_report(   verdict) {
    InReport = 0
    if (Ours)
        verdict = "a frame of ours"
    else if (Unknown)
        verdict = "an access whose stack could not be restored"
    else if (Hit == "")
        verdict = "no frame in a library that tests/tsan.supp names"
    if (verdict != "") {
        printf "== ThreadSanitizer report with %s (%s):\n%s\n", verdict, FILENAME, Text
        Failed++
        return
    }
    Passed[Hit]++
}

/^WARNING: ThreadSanitizer: / {
    if (InReport)
        end_report()
    start_report($0)
    next
}

InReport {
    Text = Text $0 "\n"
    if ($0 ~ /^SUMMARY: ThreadSanitizer/) {
        end_report()
        next
    }
    if ($0 ~ /^  [A-Z]/) {
        # A stack's heading.
        if (!Leak && ($0 ~ /^  Thread T[0-9]+.*created by/ || $0 ~ /^  Location is/ ||
                      $0 ~ /^  Mutex M[0-9]+ .*created at:/))
            Section = "context"
        else
            Section = "access"
        next
    }
    if (Section != "access")
        next
    if ($0 ~ /failed to restore the stack/)
        Unknown = 1
    if ($0 ~ /^    #[0-9]+ /) {
        if (index($0, " " repo) > 0)
            Ours = 1
        for (i = 1; i <= LibraryCount; i++)
            if (Hit == "" && index($0, Library[i]) > 0)
                Hit = Library[i]
    }
    next
}

# A sanitizer that stopped or failed outside a report.
/ThreadSanitizer/ && !/^ThreadSanitizer: reported [0-9]+ warnings/ {
    printf "== ThreadSanitizer (%s): %s\n", FILENAME, $0
    Failed++
}

END {
    if (InReport)
        end_report()
    for (library in Passed)
        printf "== ThreadSanitizer: %d report(s) wholly inside %s, let pass\n", Passed[library], library
    if (Failed > 0) {
        printf "== ThreadSanitizer: %d report(s) fail the run\n", Failed
        exit 1
    }
}
