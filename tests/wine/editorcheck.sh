#!/usr/bin/env bash
# editorcheck.sh WINE_HOME WINDOW.exe OLKDESK CHECKER EDITOR.ui
# The description editor under Wine, opened as a user opens it, at the end of a backup from the
# desk simulator, against its form: the probe describes it as the system sees it (its close, which
# the editor refuses, leaves it open), and it is then left through Exit.
set -euo pipefail
home=$1 window=$2 desk=$3 checker=$4 form=$5
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

editor=' Edit User Data description to put into the file (MAX 127 characters)'
status=0
drive window Quorbel click Operation1 type ReceiveFileEdit "$(windows_path "$work/backup.WRK")" click Start \
    answer Yes window "$editor" >/dev/null || status=1
wine explorer /desktop="$wine_desktop" "$(dirname "$window")/olkmixer-formprobe.exe" "$editor" >"$work/editor" &
owned_pids+=($!)
for _ in $(seq 600); do grep -q '^end' "$work/editor" && break; sleep 0.1; done
# Filling the editor with the desk's description is no edit: Exit leaves it without a question.
left=$(drive window "$editor" click Exit answer OK window Quorbel close ended) || status=1
end_desk
if [ "$left" != 'box|Information|The Backup process is done !|' ]; then
    echo "leaving the unedited editor, the window said: $left" >&2
    status=1
fi
"$checker" "$form" "$work/editor" || status=1
exit $status
