#!/usr/bin/env bash
# Runs the fault matrix end to end against the simulator and writes docs/reliability.md: one row
# a scenario, with the result code it must end with and what was observed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

kept=$(cat "$root/docs/reliability.md")
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
status=0
OLK_RELIABILITY_REPORT="$rows" "$build/tests/e2e/olk_e2e_tests" --gtest_filter='Matrix/*' >/dev/null || status=$?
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
    # The sections after the matrix are kept as they stand: their figures come from long fuzz runs,
    # not from this script.
    echo
    sed -n '/^## Fuzzing$/,$p' <<<"$kept"
} > "$root/docs/reliability.md"
echo "docs/reliability.md: $(wc -l < "$rows") scenarios" >&2
exit $status
