#!/usr/bin/env bash
# fixturescheck.sh WINE_HOME WINDOW.exe OLKDESK OLKMIXER-CLI
# The Windows fixtures manager against the desk simulator on COM1, worked as a user works it:
# Fixtures opens it and the desk's list fills it; a fixture chosen in the list comes down and Save
# keeps it through the Save dialog; Add sends a fixture file chosen through the Open dialog, and
# the list then shows it. The fixture saved, and the one the desk then holds, are compared with
# what the Linux command line gets from a desk of its own holding the same fixtures; the desk's
# transcript shows the added file on the line.
set -euo pipefail
home=$1 window=$2 desk=$3 cli=$4

# fixture_file NAME TEXT: a fixture of a header and two records as a desk's own, before the desk
# seals it: its size at record offset 0, its name at 32 pointed to from 18, its text's length and
# text at 64 pointed to from 20; the rest its name and its text over and over, so that each
# fixture's records are its own.
fixture_file() {
    local name=$1 text=$2
    head -c 256 /dev/zero
    printf '\054\001'
    head -c 16 /dev/zero
    printf '\040\000\100\000'
    head -c 10 /dev/zero
    printf '%s' "$name"
    head -c $((12 - ${#name})) /dev/zero
    head -c 20 /dev/zero
    printf "\\$(printf %03o ${#text})\\000%s\\000" "$text"
    yes "$name" | head -c $((256 - 67 - ${#text})) || true
    yes "$text" | head -c 256 || true
}

# The desk reads its fixtures as it starts; the files then go to the scenario's scratch directory.
files=$(mktemp -d)
fixture_file "WASH 575" "Moving wash" >"$files/wash.raw"
fixture_file "Beam 5R" "Narrow beam" >"$files/beam.raw"
fixture_file "Scan 1200" "Mirror scanner" >"$files/scan.raw"
desk_options=(--fixture "$files/wash.raw" --fixture "$files/beam.raw")
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"
mv "$files"/* "$work"
rmdir "$files"

# The command line keeps its settings in the scratch directory.
export HOME=$work XDG_CONFIG_HOME=$work/config

# get_fixture DEVICE NAME FILE: the fixture as the Linux command line saves it; what the command
# line says is shown only when it fails.
get_fixture() {
    "$cli" --port "$1" fixtures get "$2" --output "$3" >"$work/cli.out" 2>&1 || {
        cat "$work/cli.out" >&2
        return 1
    }
}

# The fixture the window is to save, and the file it is to add, as a desk sends them.
"$desk" --fixture "$work/wash.raw" --fixture "$work/scan.raw" >"$work/reference" &
reference_pid=$!
owned_pids+=($reference_pid)
for _ in $(seq 100); do [ -s "$work/reference" ] && break; sleep 0.1; done
reference=$(head -n1 "$work/reference")
get_fixture "$reference" "WASH 575" "$work/wash.FXT"
get_fixture "$reference" "Scan 1200" "$work/scan.FXT"
kill -TERM $reference_pid

status=0
# expect WHAT EXPECTED SEEN
expect() {
    if [ "$2" != "$3" ]; then
        printf '%s: expected\n%s\nseen\n%s\n' "$1" "$2" "$3" >&2
        status=1
    fi
}

listed=$(drive window Quorbel click ButtonFixture \
    window "Fixtures manager" wait Free_mem "195 KB" items ListFixtures) || status=1
expect "the desk's list" "ListFixtures|Beam 5R|WASH 575|" "$listed"

# A choice made while the list's operation is still ending starts nothing, and the user chooses
# again; the fixture has come down once its text shows.
for _ in $(seq 5); do
    drive window "Fixtures manager" choose ListFixtures 1 || status=1
    for _ in $(seq 20); do
        shown=$(drive window "Fixtures manager" show MemoFixtureDescription) || status=1
        [ "$shown" = $'MemoFixtureDescription|Moving wash\n|' ] && break 2
        sleep 0.5
    done
done
expect "the fixture's text" $'MemoFixtureDescription|Moving wash\n|' "$shown"
saved=$(drive window "Fixtures manager" enabled ButtonSave click ButtonSave \
    file "$(windows_path "$work/saved.FXT")" answer OK) || status=1
expect "saving" "box|Information|The Fixture has been saved !|" "$saved"
cmp "$work/wash.FXT" "$work/saved.FXT" || status=1

added=$(drive window "Fixtures manager" click ButtonAdd file "$(windows_path "$work/scan.FXT")" answer OK \
    window "Fixtures manager" wait NumberFixtures 3 items ListFixtures) || status=1
expect "adding" $'box|Information|The mixer is updated well right !|\nListFixtures|Beam 5R|Scan 1200|WASH 575|' "$added"
drive window Quorbel close ended || status=1

# The desk holds the added fixture as the file has it.
get_fixture "$desk_device" "Scan 1200" "$work/held.FXT" || status=1
cmp "$work/scan.FXT" "$work/held.FXT" || status=1
end_desk

# The file's records went to the desk after the add command, in order.
hex() { xxd -p -u | tr -d '\n' | sed 's/../& /g'; }
sent=$(grep 'PC->desk' "$work/transcript" | sed 's/.*desk [0-9]*\(  garbled\)\? //' | tr '\n' ' ' | tr -s ' ')
records=$(tail -c +257 "$work/scan.FXT" | hex)
if [[ "$sent " != *"E5 57 A4 83 "*"${records:0:768}"*"${records:768}"* ]]; then
    echo "the desk was not sent the added file's records after the add command" >&2
    status=1
fi
exit $status
