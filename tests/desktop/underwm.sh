#!/usr/bin/env bash
# Runs a program on an X server of its own under openbox, a real window manager: stacking, focus
# and the frame's buttons are the window manager's doing, which Qt's offscreen platform never shows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"

openbox --sm-disable 2>"$work/openbox.log" &
owned_pids+=($!)
# openbox names itself on the root window once it manages the screen.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { cat "$work/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
"$@"
