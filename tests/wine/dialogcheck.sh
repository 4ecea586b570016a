#!/usr/bin/env bash
# dialogcheck.sh WINE_HOME WINDOW.exe CHECKER OLKDESK ABOUT.ui EDITOR.ui
# The main window's modal windows under Wine, opened as a user opens them, against their forms:
# the about box from Help > About, and the description editor at the end of a backup from the
# desk simulator. The probe describes each as the system sees it; its close hides the about box
# and is refused by the editor, which is then left through Exit.
set -euo pipefail
home=$1 window=$2 checker=$3 desk=$4 about_form=$5 editor_form=$6
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

# probe TITLE FILE: what the probe beside the window sees of the window titled TITLE.
probe() {
    wine explorer /desktop="$wine_desktop" "$(dirname "$window")/olkmixer-formprobe.exe" "$1" >"$2" &
    owned_pids+=($!)
    for _ in $(seq 600); do grep -q '^end' "$2" && break; sleep 0.1; done
}

editor=' Edit User Data description to put into the file (MAX 127 characters)'
status=0
drive window Quorbel menu About1 || status=1
probe About "$work/about"
drive window Quorbel type ReceiveFileEdit - click Operation1 \
    wait ReceiveFileEdit 'Receive File From Mixer and Backup.WRK' \
    type ReceiveFileEdit "$(windows_path "$work/backup.WRK")" click Start answer Yes window "$editor" >/dev/null ||
    status=1
probe "$editor" "$work/editor"
# Filling the editor with the desk's description is no edit: Exit leaves it without a question.
left=$(drive window "$editor" click Exit answer OK window Quorbel close ended) || status=1
end_desk
if [ "$left" != 'box|Information|The Backup process is done !|' ]; then
    echo "leaving the unedited editor, the window said: $left" >&2
    status=1
fi
"$checker" "$about_form" "$work/about" || status=1
"$checker" "$editor_form" "$work/editor" || status=1
exit $status
