#!/usr/bin/env bash
# Renders the programs' icons (SVG, drawn for the suite) into the PNG sizes of the icon theme.
# Run after changing an SVG; the PNGs are kept in the repository so a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  name=${svg%.svg}
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/$name.png"
  done
done
