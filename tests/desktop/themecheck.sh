#!/usr/bin/env bash
# Takes every window's picture with the guide tour (GUIDETOUR) into OUT/plain, then again under a
# desktop theme (qt6ct with its dark "darker" scheme), once with a foreign desktop font into
# OUT/desktop-font and once with the program's own into OUT/own-font, and fails unless the
# desktop's font changed no pixel: the windows keep the font their layout was measured with.
set -euo pipefail
tour_program=${1:?usage: themecheck.sh GUIDETOUR OUT}
out=${2:?usage: themecheck.sh GUIDETOUR OUT}

tour() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tour_program" "$1"
}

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

rm -rf "$out"
tour "$out/plain"
themed_tour "$out/desktop-font" "DejaVu Serif,13,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
themed_tour "$out/own-font" "Liberation Sans,-1,10,5,400,0,0,0,0,0,0,0,0,0,0,1"

# Each picture under the foreign font must equal the one under the program's own font pixel for
# pixel, and have the size of the plain one; the count of pixels the dark colours changed against
# the plain picture is shown for the record. The progress bar's fill (8,8 to 376,24 in its form)
# is wherever the backup stood as the picture was taken, so it is left out.
declare -A timed=([progress.png]="rectangle 8,8 376,24")
failed=0
for picture in "$out"/plain/*.png; do
    name=$(basename "$picture")
    cover=()
    [ -z "${timed[$name]:-}" ] || cover=(-fill black -draw "${timed[$name]}")
    convert "$out/own-font/$name" "${cover[@]}" "$out/own.png"
    convert "$out/desktop-font/$name" "${cover[@]}" "$out/desktop.png"
    changed=$(compare -metric AE "$out/own.png" "$out/desktop.png" null: 2>&1) || true
    coloured=$(compare -metric AE "$picture" "$out/desktop-font/$name" null: 2>&1) || true
    sizes=$(identify -format '%wx%h ' "$picture" "$out/desktop-font/$name")
    echo "$name: $changed pixels changed by the desktop font, $coloured by the dark colours; sizes $sizes"
    if [ "$changed" != 0 ] || [ "$(echo "$sizes" | tr ' ' '\n' | sort -u | grep -c .)" != 1 ]; then
        echo "$name: the desktop theme changed the window's layout" >&2
        failed=1
    fi
done
rm "$out/own.png" "$out/desktop.png"
exit "$failed"
