#!/usr/bin/env bash
# Runs the fault matrix end to end against the simulator and writes docs/reliability.md: one row
# a scenario, with the result code it must end with and what was observed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

kept=$(cat "$root/docs/reliability.md")
rows=$(mktemp)
hostile=$(mktemp)
trap 'rm -f "$rows" "$hostile"' EXIT
status=0
OLK_RELIABILITY_REPORT="$rows" "$build/tests/e2e/olk_e2e_tests" --gtest_filter='Matrix/*' >/dev/null || status=$?
OLK_HOSTILE_REPORT="$hostile" "$build/tests/e2e/olk_e2e_tests" --gtest_filter='HostileCaller.*:Hostile/*' \
    >/dev/null || status=$?
{
    echo "# Reliability: the fault matrix"
    echo
    echo "Every operation against a desk, a line or a disk that fails in one way, run end to end over a"
    echo "pseudo-terminal against the desk simulator by \`scripts/reliability.sh\` on $(date -u +%Y-%m-%d)."
    echo "*Expected* is the result code the operation must end with (its message is in the result-code"
    echo "table); *ended* says its end-of-operation notice came, so nothing hung; *files intact* says that"
    echo "an earlier backup and an earlier fixture file are byte for byte as before and nothing was left"
    echo "beside them. The test run fails on any row that differs."
    echo
    echo "| operation | what goes wrong | expected | observed | ended | time | files intact |"
    echo "|---|---|---|---|---|---|---|"
    cat "$rows"
    cat <<'TEXT'

## The hostile caller

The command-line program (and, for signals, the window) started as a careless script, launcher
or user would start it, by the same run. *Rule* numbers the classes below; *held* says the case
kept its rule: no file lost, corrupted or left half written, nothing hung, and an exit status
that tells the truth.

1. The standard streams are never borrowed: a closed one gets the null device before anything
   else is opened.
2. A reader that goes away stops nothing: the job finishes, and output that could not be written
   gives exit status 74 afterwards.
3. Only regular files with a write permission are replaced ("Cannot create file!", 33, and one
   line saying why); a symbolic link is followed and stays; a trace is added to, never emptied.
4. A backup before a restore never goes into the file to restore, by any name (33, no traffic).
5. SIGTERM, SIGHUP and any number of SIGINTs cancel a transfer (9); a new file has no name until
   it is whole, so even SIGKILL leaves the old file or nothing.
6. A file is flushed to the medium before it takes its name, and the directory after; a failed
   flush is the write error (34).
7. A FIFO, a device or a directory given as an input is refused at once as a file that cannot be
   opened (1).
8. Sizes are bounded before use: a huge sparse `.hex` or `.WRK` is refused (3) without being read
   whole.
9. Controls in text from a desk or a file are printed as `\xNN`.
10. A description is accepted only when the field holds it whole, a line break taking two bytes
    (checked in the command line's and the description editor's own tests).

| rule | situation | outcome | held |
|---|---|---|---|
TEXT
    cat "$hostile"
    # The sections after the tables are kept as they stand: their figures come from long fuzz runs,
    # not from this script.
    echo
    sed -n '/^## Fuzzing$/,$p' <<<"$kept"
} > "$root/docs/reliability.md"
echo "docs/reliability.md: $(wc -l < "$rows") scenarios, $(wc -l < "$hostile") hostile-caller cases" >&2
exit $status
