#!/usr/bin/env bash
# Checks every source the default build compiles with clang-tidy (.clang-tidy names the checks,
# and any finding fails), and every C++ file against .clang-format. Builds first: the windows'
# sources include the headers the build generates from their forms.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
ensure_packages "${tidy_packages[@]}"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# Everything under the checkout but the build trees, which hold only generated code.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$root/(?!build)" >"$build/tidy.log" 2>&1 || {
    grep -E 'warning:|error:' "$build/tidy.log" | sort -u >&2
    echo "clang-tidy found the above; the whole report is in $build/tidy.log" >&2
    exit 1
}

git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0 clang-format --dry-run -Werror)
echo "clang-tidy and clang-format: clean"
