# Sourced by the window's scenarios: .WRK files made byte by byte here, so that what the window
# writes and sends is checked against bytes no part of the program produced.

# hex_bytes: the bytes written in hex on standard input (any spacing), on standard output.
hex_bytes() {
    local hex i
    hex=$(tr -dc '0-9A-Fa-f')
    for ((i = 0; i < ${#hex}; i += 2)); do printf "\\x${hex:i:2}"; done
}

# le32 N: N as four little-endian bytes, in hex.
le32() {
    printf '%02X %02X %02X %02X' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# description_field TEXT: the 128 bytes of a header's description field holding TEXT, in hex.
description_field() {
    local LC_ALL=C text=$1 i
    printf '%s' "$text" | od -An -v -tx1
    for ((i = ${#text}; i < 128; i++)); do printf ' 00'; done
}

# make_work_file PATH RECORDS SEED DESCRIPTION: a .WRK file of a model 12 desk, release 2.10,
# holding RECORDS records of bytes made from SEED, with the header's checksum and count, the
# description, and the bytes the desk keeps to itself (6-7, 148-255) filled so they can be followed.
make_work_file() {
    local path=$1 records=$2 seed=$3 description=$4
    local data
    data=$(LC_ALL=C awk -v n=$((records * 256)) -v seed="$seed" \
        'BEGIN { for (i = 0; i < n; i++) printf "%02X ", (i * 37 + int(i / 256) * 11 + seed) % 256 }')
    local sum=0 byte
    for byte in $data; do sum=$((sum + 16#$byte)); done
    {
        printf '%s 0C 00 5A A5 %s ' "$(le32 $sum)" "$(le32 "$records")"
        printf '%s' '32 2E 31 30 00 00 00 00 '
        description_field "$description"
        LC_ALL=C awk 'BEGIN { for (i = 0; i < 108; i++) printf " %02X", (255 - i) % 256 }'
        printf ' %s' "$data"
    } | hex_bytes >"$path"
}
