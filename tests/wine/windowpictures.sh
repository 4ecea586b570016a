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

picture main-window window Quorbel frame
picture message-select-file window Quorbel click Start box frame
drive answer OK >/dev/null
drive window Quorbel close ended >/dev/null
