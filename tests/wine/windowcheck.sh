#!/usr/bin/env bash
# windowcheck.sh WINE_HOME WINDOW.exe CHECKER FORM.ui [OLKDESK ABOUT.ui EDITOR.ui]
# Shows the Windows window under Wine on an X server of its own, has the probe beside it describe
# the window and close it, and compares what it saw with the form.
set -euo pipefail
home=$1 window=$2 checker=$3 form=$4
probe=$(dirname "$window")/olkmixer-formprobe.exe
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"
# A desktop of the test's own: the prefix's default one may still be held, for a few seconds,
# by the last program of another test, which had no display.
desktop=olkmixer-windowcheck,1024x768
wine explorer /desktop=$desktop "$window" &
owned_pids+=($!)
wine explorer /desktop=$desktop "$probe" Quorbel >"$work/seen"
# The program started on a desktop that runs already may finish after the command that started it.
for _ in $(seq 100); do grep -q '^end' "$work/seen" && break; sleep 0.1; done
"$checker" "$form" "$work/seen"
# The windows the main window opens modally, as a user opens them (dialogcheck.sh).
[ $# -eq 4 ] || "$(dirname "${BASH_SOURCE[0]}")/dialogcheck.sh" "$home" "$window" "$checker" "${@:5}"
