#!/usr/bin/env bash
# infocheck.sh WINE_HOME WINDOW.exe OLKDESK
# The Windows window against the desk simulator under Wine: COM1 leads to a simulated desk, the
# driver beside the window presses Get Firmware Info and reads the desk's name off the main
# window; the desk's transcript shows it was greeted with the fixture-list command Get Firmware
# Info asks with.
set -euo pipefail
home=$1 window=$2 desk=$3
driver=$(dirname "$window")/olkmixer-windowdriver.exe
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"

"$desk" --transcript "$work/transcript" >"$work/desk" &
desk_pid=$!
owned_pids+=($desk_pid)
for _ in $(seq 100); do [ -s "$work/desk" ] && break; sleep 0.1; done
device=$(head -n1 "$work/desk")
[ -e "$device" ] || { echo "the desk simulator gave no device" >&2; exit 1; }
ln -sfn "$device" "$home/ports/com1"
trap 'ln -sfn "$home/ports/none" "$home/ports/com1"; end_private_x' EXIT

desktop=olkmixer-infocheck,1024x768
wine explorer /desktop=$desktop "$window" &
owned_pids+=($!)
wine explorer /desktop=$desktop "$driver" ButtonInfo MixerName >"$work/seen" || true
for _ in $(seq 300); do grep -q '^MixerName|' "$work/seen" && break; sleep 0.1; done

kill -TERM $desk_pid
wait $desk_pid || true
status=0
# A Windows program's lines end in CR LF.
seen=$(tr -d '\r' <"$work/seen")
expected='MixerName|    Korvan 1  |'
if [ "$seen" != "$expected" ]; then
    echo "the main window showed: $seen, not: $expected" >&2
    status=1
fi
greeting=$(grep -m1 'PC->desk' "$work/transcript" | sed 's/.*desk [0-9]*  //') || true
if [[ "$greeting" != "E5 57 A4 81"* ]]; then
    echo "the desk was first sent: $greeting, not the fixture-list command" >&2
    cat "$work/transcript" >&2
    status=1
fi
exit $status
