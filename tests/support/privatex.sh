# Sourced by the tests that need an X server of their own: makes a scratch directory $work,
# starts Xvfb on a display number it picks itself (-displayfd, so two tests never race for one)
# and exports DISPLAY. On exit it ends the server and each process whose id the caller added to
# owned_pids, and removes $work.
work=$(mktemp -d)
owned_pids=()
end_private_x() {
    kill "${owned_pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap end_private_x EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
owned_pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
