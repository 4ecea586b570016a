#!/usr/bin/env bash
# Runs a program on an X server of its own under openbox, a real window manager: stacking, focus
# and the frame's buttons are the window manager's doing, which Qt's offscreen platform never shows.
set -euo pipefail
work=$(mktemp -d)
cleanup() {
    kill "${wm_pid:-}" "${server_pid:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

openbox --sm-disable 2>"$work/openbox.log" &
wm_pid=$!
# openbox names itself on the root window once it manages the screen.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { cat "$work/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
"$@"
