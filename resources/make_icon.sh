#!/usr/bin/env bash
# Draws the window icon, an "O" ring with a play mark on an orange tile, at every size from
# 16 to 256 pixels into one .ico file. Needs ImageMagick; the result is committed.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
    -fill '#f97316' -draw 'roundrectangle 8,8 247,247 48,48' \
    -fill none -stroke white -strokewidth 30 -draw 'circle 128,128 128,48' \
    -stroke none -fill '#1f2937' -draw 'polygon 108,92 108,164 168,128' \
    -define icon:auto-resize=256,128,64,48,32,16 orrendel_logo.ico

# The same icon as PNGs for the hicolor icon theme of Linux desktops.
for size in 16 32 48 64 128 256; do
    mkdir -p "icons/${size}x${size}"
    convert "orrendel_logo.ico[$(( $(identify orrendel_logo.ico | grep -n " ${size}x${size} " | cut -d: -f1) - 1 ))]" \
        "icons/${size}x${size}/orx-converter.png"
done

# The format menu's arrow, drawn at twice its size for sharp edges on dense screens.
convert -size 20x12 xc:none -fill '#000000' -draw 'polygon 0,0 20,0 10,12' down_arrow.png
