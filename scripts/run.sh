#!/usr/bin/env bash
# Sets up, builds and runs the program with the built-in desk simulator as COM1, so it works with
# no desk attached. The simulator stops when the window closes. Arguments go to the program.
set -euo pipefail
# Only what runs here: the window and the simulator, not the tests.
setup_targets=(olkmixer olkdesk)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$root/scripts/desk.sh"

publish_desk_as_com1
trap 'kill "$DESK_PID" 2>/dev/null || true' EXIT
"$build/app/olkmixer" "$@"
