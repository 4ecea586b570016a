#!/usr/bin/env bash
# The Debian packages the build needs, and a function that installs those that are missing.
# Sourced by the other scripts.

# The windows' fonts: Liberation Sans for the captions, DejaVu Sans Condensed (extra) for the
# mixer's name, DejaVu Serif (core) as the foreign desktop font of the appearance test.
base_packages=(cmake ninja-build g++ binutils libgtest-dev libgmock-dev qt6-base-dev libx11-dev
               fonts-liberation fonts-dejavu-core fonts-dejavu-extra shared-mime-info desktop-file-utils)
# Timing the window's start (scripts/startup.sh): a private X server, xev and xprop to see the
# window map, and git for the fresh clone.
startup_packages=(xvfb xauth x11-utils git)
# The Windows programs' cross-build, the machine's own compiler for the forms' table writer it
# runs, and Wine to run their tests.
windows_packages=(g++-mingw-w64-x86-64 mingw-w64-x86-64-dev g++ wine wine64)
# The real-driver rig's guest (tests/drivers): the emulator, and busybox for the guest's userland.
drivers_packages=(qemu-system-x86 busybox-static xz-utils)
# The windows on a real X server (tests/desktop, scripts/screenshots.sh): a virtual screen, a
# window manager and a mouse to click with, the qt6ct desktop theme the pictures are taken under
# too, and ImageMagick to compare them.
desktop_packages=(xvfb xauth openbox xdotool x11-utils qt6ct imagemagick)

# The static checks and the formatting check (scripts/tidy.sh).
tidy_packages=(clang-tidy clang-format git)

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}
