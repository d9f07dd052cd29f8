#!/usr/bin/env bash
# Every variable the program may change is defined in its layer's state file
# and reset there. The state files are those that define the resets
# ResetProgramState calls (app/ProgramState.cpp), and the window system's:
# those that ShutdownPlatform (platform/Window.cpp) and each backend's stop
# call. Reset<Name> in <folder>/<Name>.cpp, at most one in a folder. The test fails, naming the
# file and line, on
#   - a mutable variable (program-state.awk) of the product's sources (all but
#     tests/ and bench/) outside the state files that ProgramStateAllowlist.txt
#     does not list;
#   - a variable of a state file that its reset does not name, in its body
#     (comments count: a variable kept on purpose says so there) or in a
#     function of the same file that it calls;
#   - an allowlist entry that names no variable any more;
#   - a <Layer>PrivateState.h included from outside its folder, tests too.
# The checks are tried on a small tree of their own first.
#   bash ProgramStateTest.sh SOURCE-DIR
set -uo pipefail
SOURCE_DIR="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The .cpp and .h files of the tree, relative to it.
sources() {
    if [ -e "$1/.git" ]; then
        git -C "$1" ls-files -co --exclude-standard -- '*.cpp' '*.h'
    else
        (cd "$1" && find . \( -path './.*' -o -path './build*' -o -path ./out \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
    fi
}

# The text of the function's body and of the bodies of the functions of the
# same file that it calls, directly or not.
reset_text() {
    awk -v reset="$1" '
        function Start(line,   name) {
            name = line
            sub(/\(.*/, "", name)
            match(name, /[A-Za-z_][A-Za-z0-9_]*$/)
            return substr(name, RSTART, RLENGTH)
        }
        inBody {
            body[current] = body[current] "\n" $0
            if ($0 ~ /^}/)
                inBody = 0
            next
        }
        /^[A-Za-z_~].*\(/ && $0 !~ /;[ \t]*$/ {
            current = Start($0)
            body[current] = $0
            inBody = $0 !~ /\{.*\}[ \t]*$/
        }
        END {
            wanted[reset] = 1
            for (changed = 1; changed;) {
                changed = 0
                for (caller in wanted)
                    for (callee in body)
                        if (!(callee in wanted) && body[caller] ~ ("(^|[^A-Za-z0-9_])" callee "[ \t]*\\("))
                            wanted[callee] = changed = 1
            }
            for (name in wanted)
                print body[name]
        }' "$2"
}

# record_resets DIR CALLER: records, in $WORK/states, the state file of each
# reset that the code on standard input calls, with its reset's text.
record_resets() {
    local dir="$1" caller="$2" reset stem state
    sed 's|//.*||' | grep -o 'Reset[A-Za-z0-9_]*State()' | sed 's/()$//' | sort -u |
        while read -r reset; do
            stem="${reset#Reset}"
            state="$(grep "/$stem\.cpp$" "$WORK/product" | while read -r file; do
                grep -q "^void $reset() {" "$dir/$file" && echo "$file"; done | head -n 1)"
            if [ -z "$state" ]; then
                echo "$caller: $reset is not defined in a file named $stem.cpp"
                continue
            fi
            printf '%s\t%s\n' "$state" "$reset" >>"$WORK/states"
            reset_text "$reset" "$dir/$state" >"$WORK/reset-$reset"
        done
}

# check_tree DIR ALLOWLIST: prints every finding, one a line.
check_tree() {
    local dir="$1" allowlist="$2" file line name text reset stem state path reason
    sources "$dir" | while read -r file; do [ -f "$dir/$file" ] && echo "$file"; done |
        sort >"$WORK/all"
    grep -v -e '^tests/' -e '^bench/' "$WORK/all" >"$WORK/product"
    (cd "$dir" && xargs -d '\n' -r awk -f "$HERE/program-state.awk" <"$WORK/product") \
        >"$WORK/found" || echo "program-state.awk could not list the variables"

    # The state files, each with its reset: those ResetProgramState calls, and
    # the window system's, which ShutdownPlatform and each backend's stop call.
    : >"$WORK/states"
    awk '/^void ResetProgramState\(\) \{/ { on = 1; next } on && /^}/ { on = 0 } on' \
        "$dir/app/ProgramState.cpp" | record_resets "$dir" app/ProgramState.cpp
    for caller in platform/Window.cpp platform/headless/HeadlessBackend.cpp \
        platform/desktop/DesktopBackend.cpp; do
        [ -f "$dir/$caller" ] && record_resets "$dir" "$caller" <"$dir/$caller"
    done
    cut -f1 "$WORK/states" | xargs -r -n1 dirname | sort | uniq -d | while read -r path; do
        echo "$path/: more than one state file: $(grep "^$path/[^/]*	" "$WORK/states" |
            cut -f1 | tr '\n' ' ')"
    done

    grep -v -e '^#' -e '^[[:space:]]*$' "$allowlist" | awk '{ print $1 "\t" $2 }' \
        >"$WORK/allowed"
    : >"$WORK/used"
    while IFS=$'\t' read -r file line name text; do
        reset="$(awk -F'\t' -v file="$file" '$1 == file { print $2 }' "$WORK/states")"
        if [ -n "$reset" ]; then
            grep -qw -- "$name" "$WORK/reset-$reset" ||
                echo "$file:$line: $name is not named in $reset"
        elif grep -qxF "$file	$name" "$WORK/allowed"; then
            printf '%s\t%s\n' "$file" "$name" >>"$WORK/used"
        else
            echo "$file:$line: $name is mutable state outside its layer's state file"
        fi
    done <"$WORK/found"
    sort -u "$WORK/used" | comm -23 <(sort -u "$WORK/allowed") - | while IFS=$'\t' read -r path name; do
        echo "$(basename "$allowlist"): $path $name names no variable any more"
    done

    (cd "$dir" && xargs -d '\n' -r grep -Hn '^#include "[^"]*PrivateState\.h"' <"$WORK/all") |
        while IFS=: read -r file line text; do
            path="$(sed 's/^#include "\([^"]*\)".*/\1/' <<<"$text")"
            [ "${file%%/*}" = "${path%%/*}" ] ||
                echo "$file:$line: includes $path, which only ${path%%/*}/ may include"
        done
}

# A tree with one of each fault, and what must not count.
toy="$WORK/toy"
mkdir -p "$toy/app" "$toy/toy" "$toy/other" "$toy/tests"
cat >"$toy/app/ProgramState.cpp" <<'EOF'
void ResetProgramState() {
    // ResetCommentedState() is no call.
    ResetToyState();
    ResetMissingState();
}
EOF
cat >"$toy/toy/ToyState.cpp" <<'EOF'
int Counted = 0;
int Forgotten = 0;
int Helped = 0;
int Kept = 0;

void Help() {
    Helped = 0;
}

void ResetToyState() {
    Counted = 0;
    Help();
    // Kept stays, on purpose.
}
EOF
cat >"$toy/toy/Stray.cpp" <<'EOF'
#include "toy/ToyPrivateState.h"
int Stray = 0;
int Listed = 0;
const int Constant = 1;
constexpr int Fixed = 2;
extern int Declared;
char* const Pointer = nullptr;
static const std::map<int, int> Table{};
std::atomic<bool> Flag{false};
int Thing::Member = 0;
thread_local int PerThread = 0;
bool operator==(const Thing& a, const Thing& b) = default;
int Function(std::function<void(int)> call) {
    static const int table = 3;
    static std::vector<int> seen;
    static auto* made = new int;
    return 0;
}
EOF
cat >"$toy/other/OtherState.cpp" <<'EOF'
int Orphan = 0;
void ResetOtherState() {
    Orphan = 0;
}
EOF
mkdir -p "$toy/platform"
cat >"$toy/platform/Window.cpp" <<'EOF'
void ShutdownPlatform() {
    ResetWindowState();
}
EOF
cat >"$toy/platform/WindowState.cpp" <<'EOF'
int Windows = 0;
int Lost = 0;
void ResetWindowState() {
    Windows = 0;
}
EOF
printf '#include "toy/ToyPrivateState.h"\n' >"$toy/tests/Peek.cpp"
cat >"$WORK/toy-allowlist.txt" <<'EOF'
# path name reason
toy/Stray.cpp Listed a reason
toy/Gone.cpp Moved a reason
EOF
cat >"$WORK/toy-expected" <<'EOF'
app/ProgramState.cpp: ResetMissingState is not defined in a file named MissingState.cpp
other/OtherState.cpp:1: Orphan is mutable state outside its layer's state file
tests/Peek.cpp:1: includes toy/ToyPrivateState.h, which only toy/ may include
toy-allowlist.txt: toy/Gone.cpp Moved names no variable any more
toy/Stray.cpp:10: Member is mutable state outside its layer's state file
toy/Stray.cpp:11: PerThread is mutable state outside its layer's state file
toy/Stray.cpp:15: seen is mutable state outside its layer's state file
toy/Stray.cpp:16: made is mutable state outside its layer's state file
toy/Stray.cpp:2: Stray is mutable state outside its layer's state file
toy/Stray.cpp:9: Flag is mutable state outside its layer's state file
toy/ToyState.cpp:2: Forgotten is not named in ResetToyState
platform/WindowState.cpp:2: Lost is not named in ResetWindowState
EOF
check_tree "$toy" "$WORK/toy-allowlist.txt" | LC_ALL=C sort >"$WORK/toy-found"
if ! diff -u <(LC_ALL=C sort "$WORK/toy-expected") "$WORK/toy-found" >"$WORK/toy-diff"; then
    echo "FAILED: the checks find, on a tree made for them, not what they should:"
    cat "$WORK/toy-diff"
    exit 1
fi

check_tree "$SOURCE_DIR" "$HERE/ProgramStateAllowlist.txt" >"$WORK/findings"
if [ -s "$WORK/findings" ]; then
    cat "$WORK/findings"
    echo "Define the program's mutable state in its layer's state file and name it in"
    echo "the layer's reset; what must stay elsewhere goes into"
    echo "tests/scripts/ProgramStateAllowlist.txt with its reason."
    exit 1
fi
echo "every mutable variable is in its layer's state file and its reset, or listed"
