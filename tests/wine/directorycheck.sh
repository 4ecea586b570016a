#!/usr/bin/env bash
# directorycheck.sh WINE_HOME WINDOW.exe OLKDESK
# The Windows default-directory dialog: opened from the main window's menu it names where its
# list stands, the directory the program started in; choosing drive C: moves the list to that
# drive's root; Ok stores it as the default, which the dialog names when it opens again; None
# clears it again, so the prefix keeps no default for the other tests.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

status=0
title='Choose Default Directory'
drive window Quorbel menu DefaultDirectory1 window "$title" show Directory items DriveComboBox1 \
    choose DriveComboBox1 0 show Directory click Ok \
    window Quorbel menu DefaultDirectory1 window "$title" show Directory click None \
    window Quorbel close ended >"$work/seen" || status=1
end_desk
# The drives in order, C: first and Z:, the Linux root, among them; the rest is the prefix's.
drives=$(grep '^DriveComboBox1|' "$work/seen") || true
if [[ "$drives" != 'DriveComboBox1|C:\|'*'Z:\|'* ]]; then
    echo "the drive list offered: $drives" >&2
    status=1
fi
expected="Directory|$(windows_path "$PWD")|
Directory|C:\\|
Directory|C:\\|"
# What the dialog showed, against what it should have.
diff <(echo "$expected") <(grep -v '^DriveComboBox1|' "$work/seen") >&2 || status=1
exit $status
