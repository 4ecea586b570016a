#!/usr/bin/env bash
# endsessioncheck.sh WINE_HOME WINDOW.exe OLKDESK
# The session ends (log-off) during a backup in the Windows window under Wine: the backup is
# cancelled as Cancel does, and the program ends once it has, asking nothing; the older file is
# kept whole and nothing is left beside it.
set -euo pipefail
home=$1 window=$2 desk=$3
source "$(dirname "${BASH_SOURCE[0]}")/endedbackup.sh"
expected='box|Confirm|File already exist!
Overwrite?|'
ended_backup_check endsession ended
