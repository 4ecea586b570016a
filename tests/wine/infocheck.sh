#!/usr/bin/env bash
# infocheck.sh WINE_HOME WINDOW.exe OLKDESK
# The Windows window against the desk simulator under Wine: Get Firmware Info shows the desk's
# name in the main window, and the desk's transcript shows it was greeted with the fixture-list
# command Get Firmware Info asks with.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

status=0
drive window Quorbel click ButtonInfo wait MixerName '    Korvan 1  ' close ended || status=1
end_desk
greeting=$(grep -m1 'PC->desk' "$work/transcript" | sed 's/.*desk [0-9]*  //') || true
if [[ "$greeting" != "E5 57 A4 81"* ]]; then
    echo "the desk was first sent: $greeting, not the fixture-list command" >&2
    cat "$work/transcript" >&2
    status=1
fi
exit $status
