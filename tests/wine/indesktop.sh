#!/usr/bin/env bash
# indesktop.sh WINE_HOME PROGRAM.exe
# Runs a Windows test program that makes windows of its own, in a Wine desktop on an X server of
# its own (tests/wine/winedesktop.sh).
set -euo pipefail
home=$1 program=$2
source "$(dirname "${BASH_SOURCE[0]}")/winedesktop.sh"
in_desktop "$program"
