# Sorts ThreadSanitizer's reports (the files given) for the test command.
#
# ThreadSanitizer's own suppressions drop a report when any frame of it
# matches, so suppressing a library would also hide a race of ours that runs
# on that library's thread (a sound or MIDI callback). Here each access of a
# report belongs to the innermost frame of its stack that lies either in our
# sources (repo, with the build folders' mirrors of them) or in a library
# that the file `libraries` names (tests/tsan.supp, each with its reason);
# the sanitizer's interceptors, the C and C++ runtime and the standard
# headers in between belong to neither and are passed over. The stacks that
# only say where a thread was started, a block allocated, a mutex made or a
# sleep seen do not count (but a leaked thread's report is where it was
# started).
#
# A report fails when any of its accesses is ours, or when one belongs to
# neither (a stack that could not be restored, a library not named); it
# passes when every access belongs to a named library. A sanitizer that
# stopped outside a report fails too.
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
    # Some reports give their stack at once, without a heading.
    Section = "access"
    Placed = 0
    Frames = 0
    # A leaked thread's report is the stack that started it.
    Leak = line ~ /thread leak/
}

# The stack that just ended: an access none of whose frames was placed.
function end_stack() {
    if (Section == "access" && Frames > 0 && !Placed)
        Unknown = 1
    Section = "none"
}

function end_report(   verdict) {
    end_stack()
    InReport = 0
    if (Ours)
        verdict = "an access of ours"
    else if (Unknown)
        verdict = "an access in none of the libraries that tests/tsan.supp names"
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
        end_stack()
        if (!Leak && ($0 ~ /^  Thread T[0-9]+.*created by/ || $0 ~ /^  Location is/ ||
                      $0 ~ /^  Mutex M[0-9]+ .*created at:/ ||
                      $0 ~ /^  As if synchronized via sleep/))
            Section = "context"
        else
            Section = "access"
        Placed = 0
        Frames = 0
        next
    }
    # An access whose stack the sanitizer lost may be anyone's.
    if (Section == "access" && $0 ~ /^    \[failed to restore the stack\]/) {
        Unknown = 1
        next
    }
    if (Section != "access" || Placed || $0 !~ /^    #[0-9]+ /)
        next
    Frames++
    if (index($0, " " repo) > 0) {
        Ours = 1
        Placed = 1
        next
    }
    for (i = 1; i <= LibraryCount; i++) {
        if (index($0, Library[i]) > 0) {
            Placed = 1
            if (Hit == "")
                Hit = Library[i]
            break
        }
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
        printf "== ThreadSanitizer: %d report(s) wholly inside %s and the like, let pass\n", Passed[library], library
    if (Failed > 0) {
        printf "== ThreadSanitizer: %d report(s) fail the run\n", Failed
        exit 1
    }
}
