# Sourced by the Windows tests that make windows under Wine, after setting home (the Wine tests'
# home): the prefix, an X server of the test's own and a scratch directory $work
# (tests/support/privatex.sh), a Wine desktop named after the test ($wine_desktop), and
# in_desktop PROGRAM.exe ARG...: runs a test program that ends its output with "ended STATUS" in
# that desktop, its output on standard output, its failures on standard error and its status
# as in_desktop's. Wine makes no window without a display, and the prefix's own desktop was made
# without one.
export WINEPREFIX=$home/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "${BASH_SOURCE[0]}")/../support/privatex.sh"

wine_desktop="olkmixer-$(basename "$0" .sh),1024x768"

# A program started on a desktop that runs already goes on after the command that started it
# has returned, and a command that started the desktop itself returns only once the desktop's
# last window has gone: the program's last line says it has ended, and how.
in_desktop() {
    local out="$work/in-desktop.out" err="$work/in-desktop.err" status
    : >"$out"
    wine explorer /desktop="$wine_desktop" "$@" >"$out" 2>"$err" &
    owned_pids+=($!)
    until grep -q "^ended [0-9]*" "$out"; do sleep 0.1; done
    status=$(sed -n 's/^ended \([0-9]*\).*/\1/p' "$out")
    grep -v '^ended [0-9]*' "$out" | tr -d '\r' || true
    tr -d '\r' <"$err" >&2
    return "$status"
}
