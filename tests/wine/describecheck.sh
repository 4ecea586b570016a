#!/usr/bin/env bash
# describecheck.sh WINE_HOME WINDOW.exe OLKDESK
# The Windows description manager on a work file: the window starts in a directory holding a
# .WRK file, a file of another kind and a fixture file named in lower case; the manager, opened
# from the main window, lists the data files, shows the work file's maker and description, and a
# new description typed and saved lands in the file's description field and nowhere else.
set -euo pipefail
home=$1 window=$2 desk=$3

# A header without records: desk model 12, release "1.00", the description, and bytes the
# manager must leave alone in the rest.
work_file() {
    printf '\0\0\0\0\x0c\0\0\0\0\0\0\0'
    printf '1.00\0\0\0\0'
    printf '%s' "$1"
    head -c $((128 - ${#1})) /dev/zero
    head -c 108 /dev/zero | tr '\0' 'Z'
}

# The window's lists start where the program does.
shows=$home/describe-shows
rm -rf "$shows"
mkdir -p "$shows"
work_file 'old words' >"$shows/SHOW.WRK"
work_file 'a fixture' >"$shows/lamp.fxt"
echo notes >"$shows/notes.txt"
cd "$shows"
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

status=0
drive window Quorbel click ManageDescription \
    window 'User Data File Description Manager' items FileListBox choose FileListBox 1 \
    wait RichEdit 'old words' show InfoMixer type RichEdit 'fresh words' click Save answer Yes \
    window Quorbel close ended >"$work/seen" || status=1
end_desk
expected='FileListBox|lamp.fxt|SHOW.WRK|
InfoMixer|    Korvan 1     Rel. 1.00|
box|Confirm|Overwrite file description?|'
# What the windows showed, against what they should have.
diff <(echo "$expected") "$work/seen" >&2 || status=1
if ! cmp "$shows/SHOW.WRK" <(work_file 'fresh words'); then
    echo "the work file holds:" >&2
    od -c "$shows/SHOW.WRK" >&2
    status=1
fi
cd /
rm -rf "$shows"
exit $status
