#!/usr/bin/env bash
# The offline render carries none of the editor's code: no function or object
# that the editor's library defines for others to link is defined in the
# vondrel-render binary.
#   RenderLinksNoEditorTest.sh <vondrel-render> <libvondrel_ui.a>
set -euo pipefail
render="$1"
editor_library="$2"

# Strong external definitions only: code (T), data (D, B) and constants (R).
# Inline functions and templates (weak) are made wherever they are used.
defined() {
    nm --defined-only --extern-only "$1" 2>/dev/null |
        awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u
}

editor="$(defined "$editor_library")"
if [ -z "$editor" ]; then
    echo "no definitions found in $editor_library" >&2
    exit 1
fi
shared="$(comm -12 <(printf '%s\n' "$editor") <(defined "$render"))"
if [ -n "$shared" ]; then
    echo "vondrel-render links code of the editor:" >&2
    printf '%s\n' "$shared" | c++filt | head -n 20 >&2
    exit 1
fi
