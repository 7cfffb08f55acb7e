#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game there, headless.
# Usage: install_and_run.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

missing=0
for file in bin/korvane share/korvane/assets/scenes/manifest.json share/korvane/config/korvane.toml \
            share/applications/korvane.desktop share/man/man6/korvane.6; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; missing=1; }
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvane.png
  [ -e "$icon" ] || { echo "not installed: $icon"; missing=1; continue; }
  # The PNG's own header says its size.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || { echo "$icon is $dims"; missing=1; }
done
[ "$missing" = 0 ] || exit 1
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/korvane.desktop"
fi

# Run from elsewhere, so nothing relative to the build or source folders can help.
cd "$work"
"$prefix/bin/korvane" --headless --frames 10 --data-dir "$work/data"
grep -q "assets: $prefix/share/korvane/assets" "$work/data/korvane.log" || {
  echo "the installed game did not use its installed assets:"
  grep "assets:" "$work/data/korvane.log" || true
  exit 1
}
echo "installed game ran from $prefix"
