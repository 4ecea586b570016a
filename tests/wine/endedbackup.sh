# Sourced by the scenarios that end the Windows window during a backup under Wine, after setting
# home, window and desk: the session of tests/wine/windowsession.sh with a desk that sends every
# block a few bytes at a time, slowly enough to act in between, and an older $work/shows/show.WRK
# to back up over. ended_backup_check STEP... takes the steps, from starting the backup over the
# older file to the window's end, and checks that the window asked what $expected holds, that the
# backup reached the desk, and that the older file is kept whole with nothing left beside it.
desk_options=(--pieces "$(printf '8,%.0s' $(seq 60))8" --piece-delay 200)
source "$(dirname "${BASH_SOURCE[0]}")/windowsession.sh"

mkdir "$work/shows"
head -c 512 /dev/zero | tr '\0' 'Z' >"$work/shows/show.WRK"
cp "$work/shows/show.WRK" "$work/older"

ended_backup_check() {
    local status=0 left
    drive window Quorbel click Operation1 type ReceiveFileEdit "$(windows_path "$work/shows/show.WRK")" \
        click Start answer Yes "$@" >"$work/seen" || status=1
    end_desk
    if [ "$(cat "$work/seen")" != "$expected" ]; then
        printf 'the window asked:\n%s\nnot:\n%s\n' "$(cat "$work/seen")" "$expected" >&2
        status=1
    fi
    cmp "$work/shows/show.WRK" "$work/older" || { echo "the older file was not kept" >&2; status=1; }
    left=$(ls "$work/shows")
    [ "$left" = show.WRK ] || { echo "left beside it: $left" >&2; status=1; }
    grep -q 'desk->PC' "$work/transcript" || { echo "the backup never started" >&2; status=1; }
    return $status
}
