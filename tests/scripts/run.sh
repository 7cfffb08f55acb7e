#!/bin/sh
# Runs the game headless on each script in turn, one process per script, all
# sharing one fresh data folder (so saved keys carry from run to run).
# Usage: run.sh KORVANE DATA_FOLDER SCRIPT...
set -e
game=$1
data=$2
shift 2
rm -rf "$data"
mkdir -p "$data"
for script in "$@"; do
  echo "== $script"
  "$game" --headless --data-dir "$data" --script "$script"
done
