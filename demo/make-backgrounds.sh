#!/bin/sh
# Makes the demo home's background pictures bg/bg01.jpg .. bg03.jpg: soft gradients that sit
# quietly behind the question window. Needs ImageMagick's convert. Run from anywhere.
set -eu
out="$(dirname "$0")/home/bg"
mkdir -p "$out"
# A morning sky: light blue into white, with a pale sun.
convert -size 1280x800 gradient:'#6fa8dc'-'#f4f9ff' \
  \( -size 1280x800 radial-gradient:'#fff6d5'-none -geometry +500+0 \) -compose over -composite \
  -quality 82 "$out/bg01.jpg"
# A meadow: green hills under a light sky.
convert -size 1280x800 gradient:'#dff1ff'-'#b7dd9b' \
  -fill '#8cc46a' -draw 'ellipse 300,900 700,380 0,360' \
  -fill '#74b25a' -draw 'ellipse 1050,950 700,400 0,360' \
  -blur 0x6 -quality 82 "$out/bg02.jpg"
# An evening: violet into warm peach.
convert -size 1280x800 gradient:'#5b4b8a'-'#f7c59f' -quality 82 "$out/bg03.jpg"
ls -l "$out"/bg0?.jpg
