#!/usr/bin/env bash
# Takes the user guide's pictures from the real windows under Xvfb into docs/images/. On the way,
# checks them under a dark desktop theme with a foreign font (pictures in build/theme-pictures/),
# and takes the quit question during a transfer under a window manager
# (build/desktop-pictures/quit-question.png). Then takes the Windows window's pictures under Wine
# into docs/images/windows/.
set -euo pipefail
setup_targets=(olkmixer-guidetour olk_desktop_tests olkdesk)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ensure_packages "${desktop_packages[@]}"

"$root/tests/desktop/themecheck.sh" "$build/tests/guide/olkmixer-guidetour" "$build/theme-pictures"
rm -rf "$root/docs/images"
cp -r "$build/theme-pictures/plain" "$root/docs/images"
ls "$root/docs/images"

mkdir -p "$build/desktop-pictures"
OLK_SHOTS_DIR="$build/desktop-pictures" "$root/tests/desktop/underwm.sh" "$build/tests/desktop/olk_desktop_tests"

source "$root/scripts/windows.sh"
wine_home="$build/windows-pictures"
"$root/scripts/wineprefix.sh" "$wine_home"
"$root/tests/wine/windowpictures.sh" "$wine_home" "$windows_window" "$build/desk/olkdesk" "$root/docs/images/windows"
WINEPREFIX="$wine_home/prefix" wineserver -k 2>/dev/null || true
