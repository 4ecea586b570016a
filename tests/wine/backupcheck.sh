#!/usr/bin/env bash
# backupcheck.sh WINE_HOME WINDOW.exe OLKDESK
# Backups in the Windows window under Wine, as a user makes them: choose Backup User Data, name
# the file, Start, edit the description the desk sent in the description editor and Save. Each
# file must hold the desk's user data byte for byte with the typed description in its header, cut
# where the description field ends (127 bytes); the expected files are made here from the same
# bytes the simulated desk was given.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/workfile.sh"
scratch=$(mktemp -d)
make_work_file "$scratch/desk.WRK" 3 5 $'What the desk\r\nkeeps'
desk_options=(--user-data "$scratch/desk.WRK")
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"
mv "$scratch/desk.WRK" "$work/" && rmdir "$scratch"

line='Forty characters of one description line'
# Typed text | what the field keeps
cases=(
    $'Typed in the editor\r\non two lines' $'Typed in the editor\r\non two lines'
    "$line"$'\r\n'"$line$line$line" "$line"$'\r\n'"$line$line${line:0:5}"
    "$line"$'\r\n'"$line"$'\r\n'"$line"$'\r\n'"$line" "$line"$'\r\n'"$line"$'\r\n'"$line"$'\r\n'"${line:0:1}"
)
editor=' Edit User Data description to put into the file (MAX 127 characters)'
expected_boxes='box|Confirm|Would you Edit the description of the file ?|
box|Confirm|Write file description?|
box|Information|The Backup process is done !|'
status=0
drive window Quorbel click Operation1 || status=1
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    typed=${cases[i]} kept=${cases[i + 1]}
    seen=$(drive window Quorbel type ReceiveFileEdit "$(windows_path "$work/backup$i.WRK")" click Start \
        answer Yes window "$editor" wait RichEdit $'What the desk\r\nkeeps' type RichEdit "$typed" click Save \
        answer Yes answer OK) || status=1
    if [ "$seen" != "$expected_boxes" ]; then
        printf 'backup %d: the window said:\n%s\nnot:\n%s\n' $i "$seen" "$expected_boxes" >&2
        status=1
    fi
    make_work_file "$work/expected$i.WRK" 3 5 "$kept"
    if ! cmp "$work/expected$i.WRK" "$work/backup$i.WRK"; then
        echo "backup $i: the bytes differ from the desk's data with the description \"$kept\"" >&2
        cmp -l "$work/expected$i.WRK" "$work/backup$i.WRK" | head -20 >&2 || true
        status=1
    fi
done
drive window Quorbel close ended || status=1
end_desk
exit $status
