#!/usr/bin/env bash
# windowcheck.sh WINE_HOME WINDOW.exe CHECKER FORM.ui
# Shows the Windows window under Wine on a private X display, has the probe beside it describe
# the window and close it, and compares what it saw with the form.
set -euo pipefail
home=$1 window=$2 checker=$3 form=$4
probe=$(dirname "$window")/olkmixer-formprobe.exe
export WINEPREFIX=$home/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
seen=$(mktemp)
trap 'rm -f "$seen"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    wine "$1" &
    shown=$!
    status=0
    wine "$2" Quorbel >"$3" || status=$?
    wait "$shown" || true
    exit "$status"' windowcheck "$window" "$probe" "$seen"
"$checker" "$form" "$seen"
