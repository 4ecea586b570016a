#!/usr/bin/env bash
# quitcheck.sh WINE_HOME WINDOW.exe OLKDESK
# The quit question during a transfer, in the Windows window under Wine: a backup over an older
# file runs slowly; Exit asks, No lets it run on, Yes ends the program. The older file is kept
# whole and nothing is left beside it.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/endedbackup.sh"
expected='box|Confirm|File already exist!
Overwrite?|
box|Confirm|Are you sure you want to quit ?|
box|Confirm|Are you sure you want to quit ?|'
ended_backup_check click Bye answer No click Bye answer Yes ended
