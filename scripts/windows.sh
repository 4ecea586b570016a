#!/usr/bin/env bash
# Cross-builds the core, a statically linked olkmixer-cli.exe and the window's olkmixer.exe for
# 64-bit Windows into build-win/ with Debian's mingw-w64, installing it and Wine first where they
# are missing. Sets windows_cli and windows_window to the programs' paths when sourced; prints the
# command line's when run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows_build="${OLK_WINDOWS_BUILD_DIR:-$root/build-win}"
source "$root/scripts/packages.sh"
ensure_packages cmake ninja-build "${windows_packages[@]}"

cmake -S "$root" --preset win -B "$windows_build" >/dev/null
cmake --build "$windows_build"
windows_cli="$windows_build/bin/olkmixer-cli.exe"
windows_window="$windows_build/bin/olkmixer.exe"
[[ "${BASH_SOURCE[0]}" != "$0" ]] || echo "$windows_cli"
