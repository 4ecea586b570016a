#!/usr/bin/env bash
# Lays out the real-driver rig's guest under DIR: a Debian kernel taken from its package (fetched
# and unpacked once into DIR/kernel, never installed on this machine), and the tree of the guest's
# initial RAM disk in DIR/root: a static busybox as the whole userland, the command-line program
# with the shared libraries it loads, and the USB modules the FTDI adapter needs, in the order
# they load. The tests pack that tree, with each scenario's own files, into the disk they boot.
#   make-guest.sh DIR OLKMIXER_CLI
set -euo pipefail

guest=${1:?usage: make-guest.sh DIR OLKMIXER_CLI}
cli=${2:?usage: make-guest.sh DIR OLKMIXER_CLI}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "make-guest.sh: $*" >&2
    exit 1
}

for tool in qemu-system-x86_64 busybox objcopy strip xz apt-get dpkg; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/test.sh installs the rig's packages (scripts/packages.sh, drivers_packages)"
done
! ldd "$(command -v busybox)" >/dev/null 2>&1 || fail "busybox is not the static one: install busybox-static"

current_kernel_package() {
    apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[^ ]*-amd64\)$/\1/p' | head -n 1 || true
}

# The kernel the metapackage names now; once one is unpacked the rig keeps it, so a machine that
# cannot reach the package registry later still boots the same guest.
fetch_kernel() {
    local kernels="$guest/kernel"
    if [ -f "$kernels/current" ] && [ -d "$kernels/$(cat "$kernels/current")/boot" ]; then
        return
    fi
    local package
    package=$(current_kernel_package)
    if [ -z "$package" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -q >/dev/null 2>&1 # a machine whose packages were all there never read the lists
        package=$(current_kernel_package)
    fi
    [ -n "$package" ] || fail "apt-cache names no linux-image-*-amd64 (run apt-get update once)"
    mkdir -p "$kernels/download"
    (cd "$kernels/download" && apt-get download "$package" >/dev/null 2>&1) ||
        fail "apt-get download $package failed"
    rm -rf "${kernels:?}/$package"
    dpkg -x "$kernels/download/$package"_*.deb "$kernels/$package" || fail "dpkg -x of $package failed"
    rm -rf "$kernels/download"
    echo "$package" >"$kernels/current"
}

# The modules a module needs, from its own .modinfo section (the package ships no modules.dep:
# depmod makes it when the package is installed).
module_dependencies() {
    objcopy -O binary --only-section=.modinfo "$1" /dev/stdout 2>/dev/null | tr '\0' '\n' |
        sed -n 's/^depends=//p' | tr ',' '\n' | sed '/^$/d'
}

# The file of a module by its name; file names may use - where module names use _.
module_file() {
    local name=${1//-/_} file
    while read -r file; do
        local base=${file##*/}
        base=${base%%.ko*}
        if [ "${base//-/_}" = "$name" ]; then
            echo "$file"
            return
        fi
    done <"$modules_list"
    fail "no module $1 in the kernel package"
}

# Appends a module after everything it depends on, each once.
add_module() {
    local file
    file=$(module_file "$1")
    grep -qxF "$file" "$load_order" && return
    local plain="$work/${file##*/}"
    plain=${plain%.xz}
    plain=${plain%.zst}
    case "$file" in
        *.ko.xz) xz -dc "$file" >"$plain" ;;
        *.ko.zst) zstd -qdc "$file" >"$plain" ;;
        *) cp "$file" "$plain" ;;
    esac
    local dependency
    for dependency in $(module_dependencies "$plain"); do
        add_module "$dependency"
    done
    grep -qxF "$file" "$load_order" && return # a dependency cycle would have added it already
    echo "$file" >>"$load_order"
    cp "$plain" "$root/lib/modules/"
    echo "${plain##*/}" >>"$root/etc/olkrig/modules"
}

# The kernel itself, out of its self-extracting image: QEMU starts it directly (PVH), which spares
# the guest a decompression that takes seconds under TCG.
extract_kernel() {
    local image=$1 target=$2
    [ -s "$target" ] && return
    local offset
    offset=$(LC_ALL=C grep -abo $'\xfd7zXZ\x00' "$image" | head -n 1 | cut -d: -f1)
    [ -n "$offset" ] || fail "$image holds no xz-compressed kernel"
    # xz stops reading after the kernel's stream; what follows it is no concern of xz's status.
    xz -dc --single-stream < <(tail -c +$((offset + 1)) "$image") >"$target.part" || fail "cannot decompress $image"
    mv "$target.part" "$target"
}

# The program and every library it loads, at the paths the loader looks for them.
add_program() {
    install -D -m 755 "$1" "$root/bin/${1##*/}"
    strip --strip-debug "$root/bin/${1##*/}" # a smaller disk boots sooner
    local library
    for library in $(ldd "$1" | grep -o '/[^ ]*'); do
        install -D -m 755 "$(readlink -f "$library")" "$root$library"
    done
}

fetch_kernel
release=$(cat "$guest/kernel/current")
kernel_root="$guest/kernel/$release"
version=${release#linux-image-}
[ -f "$kernel_root/boot/vmlinuz-$version" ] || fail "no vmlinuz-$version in $release"
extract_kernel "$kernel_root/boot/vmlinuz-$version" "$kernel_root/vmlinux"

root="$guest/root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
modules_list="$work/modules"
load_order="$work/order"
find "$kernel_root/lib/modules/$version/kernel" -name '*.ko*' >"$modules_list"
: >"$load_order"

rm -rf "$root"
mkdir -p "$root"/{bin,dev,proc,sys,tmp,results,scenario,lib/modules,etc/olkrig}
install -m 755 "$(command -v busybox)" "$root/bin/busybox"
install -m 755 "$here/guest-init.sh" "$root/init"
: >"$root/etc/olkrig/modules"
for module in xhci_pci ftdi_sio; do
    add_module "$module"
done
add_program "$cli"
ln -sf "$kernel_root/vmlinux" "$guest/vmlinux"
echo "guest: $release, modules: $(tr '\n' ' ' <"$root/etc/olkrig/modules")"
