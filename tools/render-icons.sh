#!/bin/sh
# Renders the program icon packaging/icons/morvane.svg to the PNG sizes the
# hicolor icon theme has (packaging/icons/morvane-<size>.png). Run it after a
# change to the SVG and commit the PNGs with it; the build only copies them.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -e
cd "$(dirname "$0")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" morvane.svg --output "morvane-$size.png"
done
