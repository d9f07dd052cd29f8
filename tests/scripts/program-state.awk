# Lists every variable with static storage that the program may change, one a
# line: FILE, LINE, NAME and the line itself, separated by tabs. These are the
# definitions at namespace scope (they start at column 0, as clang-format lays
# out namespace contents) and the static variables inside functions (by their
# local name). Constants, constexpr values, declarations and functions are left
# out; so is an array of pointers to const (`const char* Names[]`), which the
# tree writes as `const char* const` throughout.
#   awk -f program-state.awk FILE...

# The part of a line before its initialiser, without template arguments (they
# may hold parentheses).
function Head(text,   head) {
    head = text
    while (head ~ /<[^<>]*>/)
        gsub(/<[^<>]*>/, "", head)
    sub(/[=\{;].*/, "", head)
    return head
}

function IsVariable(text,   head) {
    head = Head(text)
    if (head ~ /(^|[ \t:])(operator|concept)([ \t=(]|$)/)
        return 0
    return head !~ /\(/ && head ~ /[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?[ \t]*$/
}

function Name(text,   head) {
    head = Head(text)
    sub(/[ \t]*(\[[^]]*\])?[ \t]*$/, "", head)
    match(head, /[A-Za-z_][A-Za-z0-9_]*$/)
    return substr(head, RSTART, RLENGTH)
}

function Found(text) {
    print FILENAME "\t" FNR "\t" Name(text) "\t" $0
}

/^[ \t]*\/\// { next }

/^[A-Za-z_]/ {
    if ($0 ~ /^(extern|using|typedef|namespace|template|struct|class|union|enum|friend|public|private|protected)[ \t:]/)
        next
    if ($0 ~ /^(static[ \t]+|inline[ \t]+)*(const|constexpr|constinit)[ \t]/)
        next
    if ($0 ~ /^[^=]*[ \t*&]const[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[|=|\{|;)/)
        next # a constant pointer: T* const Name
    if ($0 !~ /(;|\{)[ \t]*$/ && $0 !~ /=/)
        next
    if (IsVariable($0))
        Found($0)
    next
}

/^[ \t]+static[ \t]/ {
    rest = $0
    sub(/^[ \t]+static[ \t]+/, "", rest)
    if (rest ~ /^(const|constexpr|constinit|inline|void)[ \t]/)
        next
    if (IsVariable(rest))
        Found(rest)
}
