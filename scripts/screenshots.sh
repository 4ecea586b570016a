#!/usr/bin/env bash
# Takes the user guide's pictures from the real windows under Xvfb into docs/images/; then takes
# them again under a desktop theme (qt6ct with its dark "darker" scheme) into build/theme-pictures/,
# once with a foreign desktop font and once with the program's own, and checks that the desktop's
# font changed no pixel: the windows keep the font their layout was measured with.
set -euo pipefail
setup_targets=(olkmixer-guidetour)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ensure_packages "${screenshot_packages[@]}"

tour() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/guide/olkmixer-guidetour" "$1"
}

rm -rf "$root/docs/images"
tour "$root/docs/images"
ls "$root/docs/images"

# The pictures under qt6ct with FONT as the desktop font, into DIRECTORY.
themed_tour() {
    local directory=$1 font=$2 config
    config=$(mktemp -d)
    mkdir -p "$config/qt6ct"
    printf '%s\n' '[Appearance]' 'color_scheme_path=/usr/share/qt6ct/colors/darker.conf' 'custom_palette=true' \
        'style=Fusion' '[Fonts]' "general=\"$font\"" "fixed=\"$font\"" >"$config/qt6ct/qt6ct.conf"
    XDG_CONFIG_HOME=$config QT_QPA_PLATFORMTHEME=qt6ct tour "$directory"
    rm -rf "$config"
}

themed="$build/theme-pictures"
rm -rf "$themed"
themed_tour "$themed/desktop-font" "DejaVu Serif,13,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
themed_tour "$themed/own-font" "Liberation Sans,-1,10,5,400,0,0,0,0,0,0,0,0,0,0,1"

# Each picture under the foreign font must equal the one under the program's own font pixel for
# pixel, and have the size of the plain one; the count of pixels the dark colours changed against
# the plain picture is shown for the record. The progress bar's fill (8,8 to 376,24 in its form)
# is wherever the backup stood as the picture was taken, so it is left out.
declare -A timed=([progress.png]="rectangle 8,8 376,24")
failed=0
for picture in "$root"/docs/images/*.png; do
    name=$(basename "$picture")
    cover=()
    [ -z "${timed[$name]:-}" ] || cover=(-fill black -draw "${timed[$name]}")
    convert "$themed/own-font/$name" "${cover[@]}" "$themed/own.png"
    convert "$themed/desktop-font/$name" "${cover[@]}" "$themed/desktop.png"
    changed=$(compare -metric AE "$themed/own.png" "$themed/desktop.png" null: 2>&1) || true
    coloured=$(compare -metric AE "$picture" "$themed/desktop-font/$name" null: 2>&1) || true
    sizes=$(identify -format '%wx%h ' "$picture" "$themed/desktop-font/$name")
    echo "$name: $changed pixels changed by the desktop font, $coloured by the dark colours; sizes $sizes"
    if [ "$changed" != 0 ] || [ "$(echo "$sizes" | tr ' ' '\n' | sort -u | grep -c .)" != 1 ]; then
        echo "$name: the desktop theme changed the window's layout" >&2
        failed=1
    fi
done
rm "$themed/own.png" "$themed/desktop.png"
exit "$failed"
