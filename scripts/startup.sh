#!/usr/bin/env bash
# Prints how soon the program's window shows on this machine, on a private Xvfb display:
# - a newcomer's first window: from a fresh clone of the repository's HEAD to the window of
#   ./scripts/run.sh, with the package step apart (a fresh machine downloads and installs Qt's
#   development packages once; that fixed cost is reported on its own);
# - a user's first start, when the desktop files are written and the desktop's databases rebuilt;
# - the warm start: from exec of the built olkmixer to its main window mapped, over RUNS runs.
# The program starts in the repository's root, as run.sh starts it.
# Usage: startup.sh [--warm] [RUNS] (20 by default); --warm measures only the starts of the
# program built here, not the fresh clone. It is not a test and CI does not run it: the figures
# depend on the machine and on what else it is doing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -z ${OLK_STARTUP_DISPLAY:-} ]]; then
    source "$root/scripts/packages.sh"
    ensure_packages "${startup_packages[@]}"
    OLK_STARTUP_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
fresh_clone=true
if [[ ${1:-} == --warm ]]; then
    fresh_clone=false
    shift
fi
runs="${1:-20}"
first_starts=5

setup_targets=(olkmixer olkdesk)
source "$root/scripts/setup.sh" >/dev/null
source "$root/scripts/desk.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$root"

# Every program started here keeps its settings and desktop files in a home of its own, so the
# user's are left alone and a first start is a first start.
use_fresh_home() {
    export HOME="$scratch/home.$1"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$HOME/runtime"
    mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
}

# Every top-level window mapped on the display, as xev reports it, one event after another, on
# the descriptor $maps.
mkfifo "$scratch/maps"
xev -root -event substructure >"$scratch/maps" &
maps_pid=$!
exec {maps}<"$scratch/maps"
# A moment for xev to ask for the events before the first window can map.
sleep 1

# Waits until the main window (its caption is "Quorbel") is mapped while process $1 lives, at most
# $2 seconds, and sets shown to the moment it was seen ($EPOCHREALTIME) and window to the window.
# It sets the caller's variables: call it in the script's own shell, not in a subshell.
wait_for_window() {
    local line seen deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null && ((SECONDS < deadline)); do
        read -r -t 1 line <&"$maps" || continue
        [[ $line == MapNotify* ]] || continue
        seen=$EPOCHREALTIME
        read -r line <&"$maps"
        window=${line##*window }
        window=${window%%,*}
        if xprop -id "$window" WM_NAME 2>/dev/null | grep -q '= "Quorbel"$'; then
            shown=$seen
            return 0
        fi
    done
    echo "The main window did not show" >&2
    return 1
}

# Ends the program that owns the window, as a request to end does.
close_window() {
    local pid
    pid=$(xprop -id "$1" _NET_WM_PID)
    kill -TERM "${pid##* }"
}

# Milliseconds from one $EPOCHREALTIME to another.
elapsed_ms() {
    echo "$1 $2" | awk '{printf "%.0f", ($2 - $1) * 1000}'
}

elapsed_s() {
    echo "$1 $2" | awk '{printf "%.1f", $2 - $1}'
}

# Starts the program built here and adds the milliseconds until its window was mapped to the array
# named $1.
time_one_start() {
    local -n into=$1
    local start shown window
    start=$EPOCHREALTIME
    "$build/app/olkmixer" 2>>"$scratch/olkmixer.log" &
    local pid=$!
    wait_for_window "$pid" 30 || { kill "$pid"; return 1; }
    close_window "$window"
    wait "$pid" || true
    into+=("$(elapsed_ms "$start" "$shown")")
}

# The median and the worst of the numbers given.
summarise() {
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                     printf "median %.0f ms, worst %.0f ms over %d runs\n", m, v[NR], NR}'
}

# The packages apt-get would install for the packages given on a machine that has none.
simulated_install() {
    apt-get install -s -q -o Dir::State::status=/dev/null "$@" 2>/dev/null | awk '/^Inst / {print $2}' | sort -u
}

# What apt-get would download and install for the build's packages on a machine that holds only
# Debian's required and important packages: the difference of two simulated installs.
fresh_machine_packages() {
    local base
    base=$(awk '/^Package:/ {p = $2} /^Priority: (required|important)/ {print p}' /var/lib/dpkg/status | sort -u)
    comm -13 <(simulated_install $base) <(simulated_install $base "${base_packages[@]}") >"$scratch/fresh-packages"
    local count
    count=$(wc -l <"$scratch/fresh-packages")
    ((count)) || return 0
    apt-cache show --no-all-versions $(cat "$scratch/fresh-packages") |
        awk -v n="$count" '/^Size:/ {d += $2} /^Installed-Size:/ {i += $2}
                           END {printf "%d packages, %.0f MB to download, %.0f MB installed", n, d / 1e6, i / 1e3}'
}

report_package_step() {
    local start missing=() package
    for package in "${base_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    start=$EPOCHREALTIME
    ensure_packages "${base_packages[@]}"
    local took
    took=$(elapsed_s "$start" "$EPOCHREALTIME")
    if ((${#missing[@]})); then
        echo "Package step: installed ${missing[*]} in $took s"
    else
        echo "Package step: all ${#base_packages[@]} packages were installed already on this machine; the check took $took s"
    fi
    echo "  On a fresh machine apt-get fetches and installs them once, a fixed cost apart from the"
    echo "  figure below that depends on the mirror: $(fresh_machine_packages)"
}

# A newcomer's first window: clone, then ./scripts/run.sh builds the window and the simulator and
# starts them; the package step runs first, on its own, so run.sh finds everything in place.
measure_fresh_clone() {
    local clone="$scratch/clone" start cloned run_start shown window
    start=$EPOCHREALTIME
    git clone -q "$root" "$clone"
    cloned=$EPOCHREALTIME
    report_package_step
    use_fresh_home clone
    run_start=$EPOCHREALTIME
    # run.sh starts a simulator of its own, as it does for a newcomer.
    env -u OLKMIXER_PORTS OLK_BUILD_DIR="$clone/build" "$clone/scripts/run.sh" >"$scratch/run.log" 2>&1 &
    local pid=$!
    wait_for_window "$pid" 3600 || { cat "$scratch/run.log" >&2; return 1; }
    close_window "$window"
    wait "$pid" || true
    local total
    total=$(echo "$start $cloned $run_start $shown" | awk '{printf "%.1f", $2 - $1 + $4 - $3}')
    echo "Fresh clone to first window: $total s, the package step apart" \
         "(clone $(elapsed_s "$start" "$cloned") s; ./scripts/run.sh configures, builds olkmixer and olkdesk" \
         "and starts them: $(elapsed_s "$run_start" "$shown") s)"
}

measure_first_starts() {
    local i times=()
    for ((i = 0; i < first_starts; ++i)); do
        use_fresh_home "first.$i"
        time_one_start times
    done
    echo "First start of a user (desktop files written, databases rebuilt): $(summarise "${times[@]}")"
}

# The first start of this home writes its desktop files; the runs after it are warm. $1 says
# where the program started.
measure_warm_starts() {
    local i times=() unused=()
    use_fresh_home "warm.$RANDOM"
    time_one_start unused
    for ((i = 0; i < runs; ++i)); do
        time_one_start times
    done
    echo "Warm start $1, exec to main window mapped: $(summarise "${times[@]}")"
}

# The default-directory dialog lists the subdirectories of the directory the program starts in.
measure_warm_starts_among_folders() {
    mkdir -p "$scratch/folders"
    (cd "$scratch/folders" && mkdir $(seq -f 'folder%03g' 300))
    (cd "$scratch/folders" && measure_warm_starts "in a directory of 300 folders")
}

echo "$(nproc) cores, load average$(uptime | sed 's/.*load average//')"
publish_desk_as_com1
trap 'kill "$DESK_PID" "$maps_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
measure_warm_starts "in the repository"
measure_warm_starts_among_folders
measure_first_starts
if $fresh_clone; then
    measure_fresh_clone
fi
