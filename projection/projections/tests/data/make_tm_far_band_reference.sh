#!/bin/sh
# Writes tm_far_band_reference.txt: the exact ellipsoidal Transverse Mercator
# (TransverseMercatorProj of Debian's geographiclib-tools, exact form) on
# WGS 84 with k0 1 about the meridian 0, over the band 80 to 90 degrees from
# it, equator to 12 degrees, every half degree.
#
#     sh make_tm_far_band_reference.sh > tm_far_band_reference.txt
#
# Layout of tm_reference.txt: a `system` line, then `point` lines (latitude
# and longitude in degrees, x and y in metres).
set -eu
echo "# Exact Transverse Mercator 80-90 degrees from the central meridian,"
echo "# made by make_tm_far_band_reference.sh (TransverseMercatorProj -k 1)."
echo "# system NAME A INVERSE_F K0 LON0; point LAT LON X Y (degrees, metres)"
echo "system wgs84 6378137.0 298.257223563 1.0 0.0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lat in $(seq 0 0.5 12); do
  for lon in $(seq 80 0.5 90); do
    echo "$lat $lon"
  done
done >"$work/points"
TransverseMercatorProj -k 1 -p 6 <"$work/points" | cut -d ' ' -f 1,2 |
  paste -d ' ' "$work/points" - | sed 's/^/point /'
