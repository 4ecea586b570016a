#!/usr/bin/env bash
# restorecheck.sh WINE_HOME WINDOW.exe OLKDESK
# A restore in the Windows window under Wine, as a user makes one: choose Restore User Data, leave
# out the backup before it, name a .WRK file made here, Start, and take the answer. The desk's
# transcript must show the file's header and each of its records going to the desk.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/workfile.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

make_work_file "$work/restore.WRK" 4 77 $'To be restored'
status=0
# A press is posted, a text sent: the name is typed once the choice has put the default name in.
drive window Quorbel click Operation2 wait SendFileEdit 'Send File to Mixer.WRK' click AlwaysBackup \
    type SendFileEdit "$(windows_path "$work/restore.WRK")" click Start answer OK close ended >"$work/seen" || status=1
end_desk

if [ "$(cat "$work/seen")" != 'box|Information|The mixer is updated well right !|' ]; then
    echo "the window said: $(cat "$work/seen")" >&2
    status=1
fi
# Everything the PC sent, in one line of hex, against each 256 bytes of the file.
sent=$(grep 'PC->desk' "$work/transcript" | sed 's/.*desk [0-9]*  //' | tr '\n' ' ' | tr -s ' ')
for ((block = 0; block < 5; block++)); do
    bytes=$(od -An -v -tx1 -j $((block * 256)) -N 256 "$work/restore.WRK" | tr 'a-f\n' 'A-F ' | tr -s ' ' | sed 's/^ //; s/ $//')
    if [[ " $sent " != *" $bytes "* ]]; then
        echo "block $block of the file (the header, then the records) did not reach the desk" >&2
        status=1
    fi
done
[ $status -eq 0 ] || cat "$work/transcript" >&2
exit $status
