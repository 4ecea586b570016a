#!/usr/bin/env bash
# windowcheck.sh WINE_HOME WINDOW.exe CHECKER MAIN.ui FIXTURES.ui
# Shows the Windows window under Wine on an X server of its own, has the probe beside it describe
# the window and close it, and compares what it saw with the form; then the same for the fixtures
# manager, opened as a user opens it, with Fixtures on the main window. No desk is on COM1: the
# window shows before the list is asked for.
set -euo pipefail
home=$1 window=$2 checker=$3 main_form=$4 fixtures_form=$5
prober=$(dirname "$window")/olkmixer-formprobe.exe
driver=$(dirname "$window")/olkmixer-windowdriver.exe
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"
# Desktops of the test's own: the prefix's default one may still be held, for a few seconds, by
# the last program of another test, which had no display. Each run of the window has its own, so
# that no step finds the window of the run before, which may still be closing.

# on DESKTOP OUTPUT PROGRAM ARGUMENT...: runs the probe or the driver in the desktop and waits for
# its last line ("end", "ended STATUS"). The command that starts it is not waited for: started on
# a desktop that runs already it may return before the program ends, and when it is the one that
# starts the desktop it returns only when the desktop's last window has gone.
on() {
    local desktop=$1 output=$2
    shift 2
    wine explorer /desktop="$desktop,1024x768" "$@" >"$output" &
    owned_pids+=($!)
    for _ in $(seq 900); do grep -q '^end' "$output" && break; sleep 0.1; done
}

desktop=olkmixer-windowcheck
wine explorer /desktop=$desktop,1024x768 "$window" &
owned_pids+=($!)
on $desktop "$work/main" "$prober" Quorbel

desktop=olkmixer-windowcheck-fixtures
wine explorer /desktop=$desktop,1024x768 "$window" &
owned_pids+=($!)
on $desktop "$work/opened" "$driver" window Quorbel click ButtonFixture
# Closing the fixtures manager hides it; closing the main window ends the program.
on $desktop "$work/fixtures" "$prober" "Fixtures manager"
on $desktop "$work/closed" "$driver" window Quorbel close ended

status=0
for steps in opened closed; do
    tr -d '\r' <"$work/$steps" | grep -qx 'ended 0' || { echo "the driver's steps failed: $steps" >&2; status=1; }
done
"$checker" "$main_form" "$work/main" || status=1
"$checker" "$fixtures_form" "$work/fixtures" || status=1
exit $status
