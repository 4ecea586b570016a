#!/usr/bin/env bash
# Sourced by the scripts that start the program against the built-in desk simulator rather than a
# desk. Needs $build.

# Starts the simulator as COM1 (its process is $DESK_PID, which the caller stops) and exports the
# port map that leads there. The user's own entries stand; COM1 is otherwise the simulator, and
# every other name maps to no device, so nothing opens this machine's own serial ports unless the
# user asked for it.
publish_desk_as_com1() {
    coproc DESK { exec "$build/desk/olkdesk" --publish COM1; }
    local device simulator ports entry n
    read -r device <&"${DESK[0]}"
    read -r simulator <&"${DESK[0]}"
    echo "Desk simulator on $device" >&2
    ports="${OLKMIXER_PORTS:-}"
    for n in 1 2 3 4 5 6 7 8; do
        [[ ";$ports" == *";COM$n="* ]] && continue
        if ((n == 1)); then entry=$simulator; else entry="COM$n="; fi
        ports="${ports:+$ports;}$entry"
    done
    export OLKMIXER_PORTS="$ports"
}
