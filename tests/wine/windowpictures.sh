#!/usr/bin/env bash
# windowpictures.sh WINE_HOME WINDOW.exe OLKDESK OUT_DIR
# Takes the Windows window's pictures for the user guide under Wine, each form cut from the Wine
# desktop at the frame the driver reads back from the running program.
set -euo pipefail
home=$1 window=$2 desk=$3 out=$4
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"
mkdir -p "$out"

# The Wine desktop is the X window named after the scenario's desktop.
desktop_window=$(xdotool search --sync --onlyvisible --name "^${wine_desktop%%,*}" | head -n1)

# picture NAME STEP...: takes the steps, the last of them "frame", and keeps that frame as NAME.png.
picture() {
    local name=$1 frame
    shift
    frame=$(drive "$@" | grep '^frame|')
    IFS='|' read -r _ x y width height _ <<<"$frame"
    sleep 0.5
    import -window "$desktop_window" -crop "${width}x${height}+${x}+${y}" +repage "$out/$name.png"
    echo "$out/$name.png"
}

# The forms the main window opens, each as a user opens it; the desk on COM1 fills the lists.
picture main-window window Quorbel click ButtonInfo wait MixerName '    Korvan 1  ' frame
picture message-select-file window Quorbel click Start box frame
drive answer OK >/dev/null
picture fixtures-manager window Quorbel click ButtonFixture window 'Fixtures manager' frame
drive window 'Fixtures manager' click ButtonHide >/dev/null
picture description-manager window Quorbel click ManageDescription window 'User Data File Description Manager' frame
drive window 'User Data File Description Manager' click Close >/dev/null
picture default-directory window Quorbel menu DefaultDirectory1 window 'Choose Default Directory' frame
drive window 'Choose Default Directory' close >/dev/null
picture about window Quorbel menu About1 window About frame
drive window About close >/dev/null

# A backup, for the question after it and the description editor.
editor=' Edit User Data description to put into the file (MAX 127 characters)'
drive window Quorbel click Operation1 type ReceiveFileEdit "$(windows_path "$work/show.WRK")" click Start >/dev/null
picture message-edit-description box frame
drive answer Yes >/dev/null
picture description-editor window "$editor" frame
drive window "$editor" click Exit >/dev/null
picture message-backup-done box frame
drive answer OK window Quorbel close ended >/dev/null
