#!/usr/bin/env bash
# restorecheck.sh WINE_HOME WINDOW.exe OLKDESK
# Restores in the Windows window under Wine, as a user makes them: choose Restore User Data, name
# a .WRK file made here, Start and answer the questions; first without the backup before it, then
# with it. The desk's transcript must show each file's header and records going to the desk, and
# the backup before the second restore must hold what the first one wrote into the desk.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/workfile.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

make_work_file "$work/first.WRK" 4 77 $'To be restored'
make_work_file "$work/second.WRK" 2 190 $'Restored after\r\na backup'
status=0
first=$(drive window Quorbel click Operation2 click AlwaysBackup type SendFileEdit "$(windows_path "$work/first.WRK")" \
    click Start answer OK) || status=1
second=$(drive window Quorbel click AlwaysBackup type SendFileEdit "$(windows_path "$work/second.WRK")" \
    type ReceiveFileEdit "$(windows_path "$work/backup.WRK")" click Start answer No answer OK answer OK \
    close ended) || status=1
end_desk

if [ "$first" != 'box|Information|The mixer is updated well right !|' ]; then
    echo "the first restore: the window said: $first" >&2
    status=1
fi
expected='box|Confirm|Would you Edit the description of the file ?|
box|Information|The Backup process is done !|
box|Information|The mixer is updated well right !|'
if [ "$second" != "$expected" ]; then
    printf 'the restore after a backup: the window said:\n%s\nnot:\n%s\n' "$second" "$expected" >&2
    status=1
fi
if ! cmp "$work/first.WRK" "$work/backup.WRK"; then
    echo "the backup before the second restore does not hold what the first one wrote" >&2
    status=1
fi
# Everything the PC sent, in one line of hex, against each 256 bytes of the files.
sent=$(grep 'PC->desk' "$work/transcript" | sed 's/.*desk [0-9]*  //' | tr '\n' ' ' | tr -s ' ')
for file in first second; do
    blocks=$(($(stat -c %s "$work/$file.WRK") / 256))
    for ((block = 0; block < blocks; block++)); do
        bytes=$(od -An -v -tx1 -j $((block * 256)) -N 256 "$work/$file.WRK" | tr 'a-f\n' 'A-F ' | tr -s ' ' |
            sed 's/^ //; s/ $//')
        if [[ " $sent " != *" $bytes "* ]]; then
            echo "block $block of $file.WRK (the header, then the records) did not reach the desk" >&2
            status=1
        fi
    done
done
[ $status -eq 0 ] || cat "$work/transcript" >&2
exit $status
