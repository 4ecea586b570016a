# Sourced by the window's scenarios under Wine, after setting home (the Wine tests' home), window
# (olkmixer.exe) and desk (the simulator, olkdesk) and optionally desk_options:
#   - a Wine desktop on an X server of the scenario's own and a scratch directory $work
#     (tests/wine/winedesktop.sh);
#   - the desk simulator on COM1; end_desk ends it, and its transcript is then in
#     $work/transcript; COM1 leads nowhere again when the scenario ends;
#   - the window started in that desktop;
#   - drive STEP...: the driver beside the window takes the steps (tests/wine/windowdriver.cpp);
#   - windows_path PATH: a Linux path as the Windows program names it.
source "$(dirname "${BASH_SOURCE[0]}")/winedesktop.sh"

"$desk" --transcript "$work/transcript" ${desk_options[@]+"${desk_options[@]}"} >"$work/desk" &
desk_pid=$!
owned_pids+=($desk_pid)
for _ in $(seq 100); do [ -s "$work/desk" ] && break; sleep 0.1; done
desk_device=$(head -n1 "$work/desk")
[ -e "$desk_device" ] || { echo "the desk simulator gave no device" >&2; exit 1; }
ln -sfn "$desk_device" "$home/ports/com1"
# A scenario that failed may leave the window waiting on a box of its own: the prefix's programs
# are ended with it, or waiting for them would outlast the test.
end_scenario() {
    local status=$?
    ln -sfn "$home/ports/none" "$home/ports/com1"
    ((status == 0)) || wineserver -k 2>/dev/null || true
    end_private_x
}
trap end_scenario EXIT

# The simulator writes its transcript as it ends.
end_desk() {
    kill -TERM "$desk_pid"
    wait "$desk_pid" || true
}

wine explorer /desktop="$wine_desktop" "$window" &
owned_pids+=($!)

drive() {
    in_desktop "$(dirname "$window")/olkmixer-windowdriver.exe" "$@"
}

# Wine's drive Z: is the root of the Linux file system.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
