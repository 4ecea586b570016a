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
# Desktops of the test's own: the prefix's default one may still be held, for a few seconds, by
# the last program of another test, which had no display. Each run of the window has its own, so
# that no probe finds the window of the run before, which may still be closing.
desktop=olkmixer-windowcheck,1024x768
# describe OUTPUT [OPENER]: the probe describes the window, or what the opener opens in it.
describe() {
    wine explorer /desktop=$desktop "$probe" Quorbel ${2:+"$2"} >"$1" &
    owned_pids+=($!)
    # The program started on a desktop that runs already may finish after the command that
    # started it, and the command that started the desktop ends only with it.
    for _ in $(seq 600); do grep -q '^end' "$1" && break; sleep 0.1; done
}

# The main window as it starts; the probe closes it.
wine explorer /desktop=$desktop "$window" &
owned_pids+=($!)
describe "$work/seen"
# Then, in a window of its own, each window an opener opens, which may start an operation.
opened=0
if (($# >= 2)); then
    desktop=olkmixer-windowcheck-opened,1024x768
    wine explorer /desktop=$desktop "$window" &
    owned_pids+=($!)
fi
while (($# >= 2)); do
    opened=$((opened + 1))
    describe "$work/seen$opened" "$1"
    opened_forms+=("$2")
    shift 2
done
status=0
"$checker" "$form" "$work/seen" || status=1
for ((i = 1; i <= opened; i++)); do
    "$checker" "${opened_forms[i - 1]}" "$work/seen$i" || status=1
done
exit $status
