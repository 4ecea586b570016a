#!/usr/bin/env bash
# Fuzzes one reader for a while: scripts/fuzz.sh TARGET [SECONDS [RUNS]]
# TARGET is one of hexreader datafile fixturefile fixturelist descriptionstore desklink. The run
# stops after SECONDS (60 by default) or RUNS inputs, whichever comes first, and prints libFuzzer's
# final figures (inputs run, coverage, corpus). The seeds
# in fuzz/corpus/TARGET are read, never written; what the fuzzer finds new goes to
# build-fuzz/corpus/TARGET, and an input that breaks something to build-fuzz/faults/TARGET. Such
# an input belongs in fuzz/corpus/TARGET, where every test run replays it, before the fix.
#
# The target is built with AddressSanitizer and UndefinedBehaviorSanitizer. FUZZ_SANITIZE=none
# builds it without them (in build-fuzz-plain, its findings in build-fuzz/corpus as well): several
# times as many inputs a second, which catches crashes, hangs and broken promises only, so every
# input the run kept is replayed afterwards on the sanitized build.
set -euo pipefail

target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS [RUNS]]}
seconds=${2:-60}
runs=${3:--1}
sanitize=${FUZZ_SANITIZE:-address,undefined}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
ensure_packages "${base_packages[@]}" clang libclang-rt-14-dev

# Configures and builds the target in build-$1 with the sanitizers in $2 ("none" for none).
build_target() {
    local sanitizers=()
    [ "$2" = none ] || sanitizers=(-DOLK_SANITIZE="$2")
    cmake -S "$root" --preset "$1" "${sanitizers[@]}" >/dev/null
    cmake --build "$root/build-$1" --target "fuzz_$target"
}

sanitized="$root/build-fuzz"
preset=fuzz
[ "$sanitize" = none ] && preset=fuzz-plain
build="$root/build-$preset"
build_target "$preset" "$sanitize"
corpus="$sanitized/corpus/$target"
faults="$sanitized/faults/$target"
mkdir -p "$corpus" "$faults"
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 -timeout=90 -artifact_prefix="$faults/" \
    "$corpus" "$root/fuzz/corpus/$target"

if [ "$sanitize" = none ]; then
    echo "Replaying the corpus under AddressSanitizer and UndefinedBehaviorSanitizer"
    build_target fuzz address,undefined
    "$sanitized/fuzz/fuzz_$target" -runs=0 -artifact_prefix="$faults/" "$corpus" "$root/fuzz/corpus/$target"
fi
