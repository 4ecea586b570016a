#!/bin/busybox sh
# The rig guest's first and only process: it loads the USB serial modules, runs the scenario the
# host packed into /scenario, and reports every file the scenario left in /results on the third
# UART (ttyS2), base64 between markers, before it powers the machine off. The console (ttyS0)
# carries only the kernel's messages and this script's complaints.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

complain() {
    echo "olkrig: $*" >&2
    echo "$*" >>/results/guest.problems
}

# Waits at most tenths tenths of a second for a test to pass; false if it never did.
await() {
    local tenths=$1
    shift
    while ! "$@"; do
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

# What a scenario calls. run NAME COMMAND...: the command's output, errors and exit status go to
# /results/NAME.out, .err and .status.
run() {
    local name=$1
    shift
    "$@" >"/results/$name.out" 2>"/results/$name.err" </dev/null
    echo $? >"/results/$name.status"
}

# start NAME COMMAND...: the same in the background; finish NAME waits for it to end.
start() {
    local name=$1
    shift
    (run "$name" "$@") &
    echo $! >"/tmp/$name.pid"
}

finish() {
    wait "$(cat "/tmp/$1.pid")"
}

# The process that holds DEVICE open.
holder_of() {
    local device=$1 link
    for link in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$link" 2>/dev/null)" = "$device" ] && { echo "${link#/proc/}" | cut -d/ -f1; return 0; }
    done
    return 1
}

# await_holder DEVICE: waits until a program holds DEVICE open.
await_holder() {
    await 100 holder_of "$1" >/dev/null || complain "no program opened $1 within 10 s"
}

# modem_lines NAME LINE: the 8250 driver's view of UART LINE (its modem lines among it), read
# without opening the port, which would raise DTR and RTS.
modem_lines() {
    grep "^$2:" /proc/tty/driver/serial >"/results/$1"
}

report() {
    stty -F /dev/ttyS2 raw -echo 2>/dev/null
    {
        local file
        for file in /results/*; do
            [ -f "$file" ] || continue
            echo "--- ${file#/results/}"
            base64 "$file"
        done
        echo "=== end"
    } >/dev/ttyS2
}

for module in $(cat /etc/olkrig/modules); do
    insmod "/lib/modules/$module" || complain "insmod $module failed"
done
await 100 test -c /dev/ttyUSB0 || complain "no /dev/ttyUSB0 within 10 s of loading ftdi_sio"

cut -d' ' -f1 /proc/uptime >/results/guest.booted # how long the boot took, for the host to print
export HOME=/tmp XDG_CONFIG_HOME=/tmp/config OLKMIXER_PORTS="COM1=/dev/ttyS1;COM2=/dev/ttyUSB0"
cd /scenario && . ./run.sh
report
poweroff -f
