#!/usr/bin/env bash
# Runs pontmatrix-export where what it reads or writes fails, and checks
# that each ends with exit status 2 and one line saying why.
#
#   ProgramFailures.sh <pontmatrix-export> <an output of the editor> plain|sanitized
set -uo pipefail
program=$1
font=$2
build=$3
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0

expect() {
    local what=$1 status=$2 said=$3
    if [[ $status -ne 2 ]]; then
        echo "FAIL: $what: exit status $status, not 2" >&2
        failed=1
    elif [[ $(wc -l <"$errors") -ne 1 ]] || ! grep -q -- "$said" "$errors"; then
        echo "FAIL: $what: said otherwise than one line with '$said':" >&2
        cat "$errors" >&2
        failed=1
    else
        echo "ok: $what"
    fi
}

"$program" --format c "$font" >/dev/full 2>"$errors"
expect "a full disk" $? "a kimenet nem írható"

"$program" --format c "$font" >&- 2>"$errors"
expect "a closed standard output" $? "a kimenet nem írható"

# Less memory than the bound on input: the program says so rather than
# being ended by the allocator.
if [[ $build == plain ]]; then
    (ulimit -v 400000 && exec "$program" </dev/zero) 2>"$errors"
    expect "endless input under a memory limit" $? "memória"
fi

"$program" </dev/zero 2>"$errors"
expect "endless input" $? "a bemenet nagyobb"

# A file that says it is larger than the bound (a sparse one) is refused
# by the bound, not by the memory its size would ask for.
sparse=$(mktemp)
trap 'rm -f "$errors" "$sparse"' EXIT
truncate -s 100G "$sparse"
"$program" "$sparse" 2>"$errors"
expect "a file past the bound" $? "a bemenet nagyobb"

"$program" /dev/zero 2>"$errors"
expect "a device among the files" $? "ez nem közönséges fájl: /dev/zero"

"$program" - </ 2>"$errors"
expect "a folder as standard input" $? "a szabványos bemenet nem olvasható"

exit $failed
