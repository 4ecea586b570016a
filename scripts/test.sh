#!/usr/bin/env bash
# Sets up, builds and runs every test: the Linux programs', and the command line's again with the
# Windows program, cross-built into build-win/, under Wine, with the Windows window against its form.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
ensure_packages "${drivers_packages[@]}" "${desktop_packages[@]}"
setup_options=(-DOLK_WINE_CLI="$windows_cli" -DOLK_WINE_WINDOW="$windows_window")
source "$root/scripts/setup.sh"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE drivers "$@" || status=$?
# The real-driver rig after the rest, alone: under TCG its guest keeps time only while the CPU is idle.
ctest --test-dir "$build" --output-on-failure -L drivers "$@" || status=$?
exit "$status"
