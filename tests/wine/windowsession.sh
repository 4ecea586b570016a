# Sourced by the window's scenarios under Wine, after setting home (the Wine tests' home), window
# (olkmixer.exe) and desk (the simulator, olkdesk) and optionally desk_options:
#   - an X server of the scenario's own and a scratch directory $work (tests/support/privatex.sh);
#   - the desk simulator on COM1; end_desk ends it, and its transcript is then in
#     $work/transcript; COM1 leads nowhere again when the scenario ends;
#   - the window started in a Wine desktop named after the scenario;
#   - drive STEP...: the driver beside the window takes the steps (tests/wine/windowdriver.cpp),
#     its output on standard output, its failures on standard error and its status as drive's;
#   - windows_path PATH: a Linux path as the Windows program names it.
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"

"$desk" --transcript "$work/transcript" ${desk_options[@]+"${desk_options[@]}"} >"$work/desk" &
desk_pid=$!
owned_pids+=($desk_pid)
for _ in $(seq 100); do [ -s "$work/desk" ] && break; sleep 0.1; done
desk_device=$(head -n1 "$work/desk")
[ -e "$desk_device" ] || { echo "the desk simulator gave no device" >&2; exit 1; }
ln -sfn "$desk_device" "$home/ports/com1"
trap 'ln -sfn "$home/ports/none" "$home/ports/com1"; end_private_x' EXIT

# The simulator writes its transcript as it ends.
end_desk() {
    kill -TERM "$desk_pid"
    wait "$desk_pid" || true
}

wine_desktop="olkmixer-$(basename "$0" .sh),1024x768"
wine explorer /desktop="$wine_desktop" "$window" &
owned_pids+=($!)

# A program started on a desktop that runs already goes on after the command that started it
# has returned: the driver's last line says it has ended, and how.
drive() {
    local out="$work/drive.out" err="$work/drive.err" status
    wine explorer /desktop="$wine_desktop" "$(dirname "$window")/olkmixer-windowdriver.exe" "$@" >"$out" 2>"$err"
    until grep -q '^ended [0-9]*' "$out"; do sleep 0.1; done
    status=$(sed -n 's/^ended \([0-9]*\).*/\1/p' "$out")
    grep -v '^ended [0-9]*' "$out" | tr -d '\r' || true
    tr -d '\r' <"$err" >&2
    return "$status"
}

# Wine's drive Z: is the root of the Linux file system.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
