#!/usr/bin/env bash
# Takes the user guide's pictures from the real windows under Xvfb into docs/images/. On the way,
# checks them under a dark desktop theme with a foreign font (pictures in build/theme-pictures/),
# and takes the quit question during a transfer under a window manager
# (build/desktop-pictures/quit-question.png).
set -euo pipefail
setup_targets=(olkmixer-guidetour olk_desktop_tests)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ensure_packages "${desktop_packages[@]}"

"$root/tests/desktop/themecheck.sh" "$build/tests/guide/olkmixer-guidetour" "$build/theme-pictures"
rm -rf "$root/docs/images"
cp -r "$build/theme-pictures/plain" "$root/docs/images"
ls "$root/docs/images"

mkdir -p "$build/desktop-pictures"
OLK_SHOTS_DIR="$build/desktop-pictures" "$root/tests/desktop/underwm.sh" "$build/tests/desktop/olk_desktop_tests"
