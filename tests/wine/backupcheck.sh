#!/usr/bin/env bash
# backupcheck.sh WINE_HOME WINDOW.exe OLKDESK
# A backup in the Windows window under Wine, as a user makes one: choose Backup User Data, name the
# file, Start, edit the description the desk sent in the description editor and Save. The file
# must hold the desk's user data byte for byte with the typed description in its header; the
# expected file is made here from the same bytes the simulated desk was given.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/workfile.sh"
scratch=$(mktemp -d)
make_work_file "$scratch/desk.WRK" 3 5 $'What the desk\r\nkeeps'
desk_options=(--user-data "$scratch/desk.WRK")
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"
mv "$scratch/desk.WRK" "$work/" && rmdir "$scratch"

typed=$'Typed in the editor\r\non two lines'
make_work_file "$work/expected.WRK" 3 5 "$typed"
default_name='Receive File From Mixer and Backup.WRK'
editor=' Edit User Data description to put into the file (MAX 127 characters)'
status=0
# A press is posted, a text sent: the name is typed once the choice has put the default name in.
drive window Quorbel type ReceiveFileEdit - click Operation1 wait ReceiveFileEdit "$default_name" \
    type ReceiveFileEdit "$(windows_path "$work/backup.WRK")" click Start \
    answer Yes window "$editor" wait RichEdit $'What the desk\r\nkeeps' type RichEdit "$typed" click Save \
    answer OK answer OK window Quorbel close ended >"$work/seen" || status=1
end_desk

expected_boxes='box|Confirm|Would you Edit the description of the file ?|
box|Confirm|Write file description?|
box|Information|The Backup process is done !|'
if [ "$(cat "$work/seen")" != "$expected_boxes" ]; then
    printf 'the window said:\n%s\nnot:\n%s\n' "$(cat "$work/seen")" "$expected_boxes" >&2
    status=1
fi
if ! cmp "$work/expected.WRK" "$work/backup.WRK"; then
    echo "the backup's bytes differ from the desk's data with the typed description" >&2
    cmp -l "$work/expected.WRK" "$work/backup.WRK" | head -20 >&2 || true
    status=1
fi
exit $status
