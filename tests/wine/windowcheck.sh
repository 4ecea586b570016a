#!/usr/bin/env bash
# windowcheck.sh WINE_HOME WINDOW.exe CHECKER FORM.ui [OPENER OPENED.ui]...
# Shows the Windows window under Wine on an X server of its own, has the probe beside it describe
# the window and close it, and compares what it saw with the form. Before that, for each OPENER
# (a button or menu entry of the window's form), the probe opens the window it opens, as a user
# does, and describes that one, which is compared with its own form.
set -euo pipefail
home=$1 window=$2 checker=$3 form=$4
shift 4
probe=$(dirname "$window")/olkmixer-formprobe.exe
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"
# A desktop of the test's own: the prefix's default one may still be held, for a few seconds,
# by the last program of another test, which had no display.
desktop=olkmixer-windowcheck,1024x768
wine explorer /desktop=$desktop "$window" &
owned_pids+=($!)
opened=0
while (($# >= 2)); do
    opened=$((opened + 1))
    # The command ends with the desktop, which the window keeps open meanwhile.
    wine explorer /desktop=$desktop "$probe" Quorbel "$1" >"$work/seen$opened" &
    owned_pids+=($!)
    for _ in $(seq 600); do grep -q '^end' "$work/seen$opened" && break; sleep 0.1; done
    opened_forms+=("$2")
    shift 2
done
wine explorer /desktop=$desktop "$probe" Quorbel >"$work/seen" &
owned_pids+=($!)
# The program started on a desktop that runs already may finish after the command that started it.
for _ in $(seq 600); do grep -q '^end' "$work/seen" && break; sleep 0.1; done
status=0
"$checker" "$form" "$work/seen" || status=1
for ((i = 1; i <= opened; i++)); do
    "$checker" "${opened_forms[i - 1]}" "$work/seen$i" || status=1
done
exit $status
