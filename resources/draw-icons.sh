#!/bin/sh
# Draws the program's icons with ImageMagick; the .ico files are committed,
# so this only runs when an icon is redrawn.
set -e
cd "$(dirname "$0")"
ico() { # name, then drawing arguments for a 48x48 canvas
  name=$1; shift
  convert -size 48x48 xc:none "$@" -define icon:auto-resize=48,32,16 "$name"
}
# A refresh arrow: an open ring with an arrow head.
ico renewal.ico -fill none -stroke '#2a7a2a' -strokewidth 6 \
  -draw 'arc 8,8 40,40 40,340' -fill '#2a7a2a' -stroke none \
  -draw 'polygon 30,2 46,12 30,22'
# A tab: a folder tab over a page.
ico tab.ico -fill '#3b6fb6' -stroke '#1d3d6b' -strokewidth 2 \
  -draw 'roundrectangle 4,8 26,20 3,3' -fill '#e8eef8' \
  -draw 'rectangle 4,16 44,42'
# A pen, slanted, with its nib at the lower left.
ico write.ico -fill '#c8962a' -stroke '#5a3d0a' -strokewidth 2 \
  -draw 'polygon 34,4 44,14 16,42 6,32' -fill '#333333' \
  -draw 'polygon 6,32 16,42 3,45'
# The program icon: a speech balloon with a "K".
ico KS_LOGO.ico -fill '#f2c230' -stroke '#6b4a00' -strokewidth 2 \
  -draw 'roundrectangle 3,4 45,34 8,8' -draw 'polygon 12,33 22,33 10,44' \
  -fill '#6b4a00' -stroke none -font DejaVu-Sans-Bold -pointsize 24 \
  -draw "text 15,29 'K'"
