#!/usr/bin/env bash
# Makes the built-in pictures of ui/resources with ImageMagick: the start picture shown when
# a program has no Image.jpg of its own, and the programs' icon. The results are committed;
# run this only to change them.
set -euo pipefail
cd "$(dirname "$0")/../ui/resources"

convert -size 640x400 -define gradient:angle=135 gradient:'#1e3c72-#6dd5ed' \
  \( -size 640x400 radial-gradient:'rgba(255,255,255,0.35)-rgba(255,255,255,0)' \) -compose over -composite \
  -font DejaVu-Sans-Bold -pointsize 96 -gravity center \
  -fill 'rgba(0,0,0,0.35)' -annotate +4+4 'Veritor' -fill white -annotate +0+0 'Veritor' \
  -font DejaVu-Sans -pointsize 22 -fill 'rgba(255,255,255,0.9)' -annotate +0+80 'Проверка знаний' \
  -quality 88 builtin.jpg

convert -size 128x128 xc:none -fill '#2a5298' -draw 'roundrectangle 4,4 123,123 24,24' \
  -fill white -font DejaVu-Sans-Bold -pointsize 92 -gravity center -annotate +0+4 'V' \
  -fill '#7ee08a' -stroke white -strokewidth 3 -draw 'circle 100,100 100,84' veritor.png
