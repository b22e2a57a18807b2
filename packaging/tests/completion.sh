#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion run as bash runs it on Tab: the words typed, then what it offers.
#   completion.sh COMPLETION PROGRAM
set -u
source "$1"
program=$2
failures=0

# offers EXPECTED WORD...: the completion of the last word, one offer a line, sorted.
offers() {
    local expected=$1
    shift
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zorvanti
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '$*' offered '$got', not '$expected'"
        failures=$((failures + 1))
    else
        echo "ok: '$*' offers '$got'"
    fi
}

offers "--background" --back
offers "--help --help-colours" --he
offers "-platform -platformpluginpath -platformtheme -plugin" -pl
offers "navy" --line-colour na
offers "pale-green pale-yellow purple" --background p
offers "dark-green dark-grey dark-purple dark-red" --render g.png --line-colour dark
offers "pale-green pale-yellow" --background = pale
offers "mm px" --unit ''
offers "dotted" --style d
offers "" --spacing ''
# All 18 names after a colour option.
COMP_WORDS=("$program" --background '')
COMP_CWORD=2
_zorvanti
if [ ${#COMPREPLY[@]} -ne 18 ]; then
    echo "FAIL: ${#COMPREPLY[@]} names, not 18"
    failures=$((failures + 1))
fi
exit $((failures > 0))
