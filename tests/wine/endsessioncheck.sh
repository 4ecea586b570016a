#!/usr/bin/env bash
# endsessioncheck.sh WINE_HOME WINDOW.exe OLKDESK
# The session ends (log-off) during a backup in the Windows window under Wine: the backup is
# cancelled as Cancel does, and the program ends once it has, asking nothing; the older file is
# kept whole and nothing is left beside it.
set -euo pipefail
home=$1 window=$2 desk=$3
# Every block the desk sends comes a few bytes at a time, slowly enough to end the session in between.
desk_options=(--pieces "$(printf '8,%.0s' $(seq 60))8" --piece-delay 200)
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

mkdir "$work/shows"
head -c 512 /dev/zero | tr '\0' 'Z' >"$work/shows/show.WRK"
cp "$work/shows/show.WRK" "$work/older"

status=0
drive window Quorbel click Operation1 type ReceiveFileEdit "$(windows_path "$work/shows/show.WRK")" \
    click Start answer Yes endsession ended >"$work/seen" || status=1
end_desk
expected='box|Confirm|File already exist!
Overwrite?|'
if [ "$(cat "$work/seen")" != "$expected" ]; then
    printf 'the window asked:\n%s\nnot:\n%s\n' "$(cat "$work/seen")" "$expected" >&2
    status=1
fi
cmp "$work/shows/show.WRK" "$work/older" || { echo "the older file was not kept" >&2; status=1; }
left=$(ls "$work/shows")
[ "$left" = show.WRK ] || { echo "left beside it: $left" >&2; status=1; }
grep -q 'desk->PC' "$work/transcript" || { echo "the backup never started" >&2; status=1; }
exit $status
