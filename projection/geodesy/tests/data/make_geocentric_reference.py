#!/usr/bin/env python3
"""Writes geocentric_reference.txt: geodetic positions and their geocentric
coordinates, both ways, computed by `cs2cs` of the Debian package proj-bin
(9.1.1) between +proj=latlong and +proj=geocent on the same ellipsoid. Run
with that tool on the PATH and keep the output as the fixture:

    python3 make_geocentric_reference.py > geocentric_reference.txt

Lines: `geodetic A INVERSE_F LAT LON H X Y Z` (from the geodetic position)
and `geocentric A INVERSE_F X Y Z LAT LON H` (from the geocentric point);
degrees and metres, INVERSE_F 0 for a sphere.
"""
import subprocess

ELLIPSOIDS = [
    (6378137.0, "298.257223563"),  # WGS 84
    (6377397.155, "299.1528128"),  # Bessel 1841
    (6378206.4, "294.9786982"),    # Clarke 1866
    (6371000.0, "0"),              # sphere
]

# lat lon h: the equator, mid latitudes, a hair from the poles and at them,
# below the surface, and up to the height of a geostationary orbit.
GEODETIC = [
    (0.0, 0.0, 0.0), (0.0, 90.0, 100.0), (0.0, -180.0, -100.0),
    (45.0, 7.0, 250.0), (-33.9, 151.2, 0.0), (60.0, -75.0, 12000.0),
    (89.9999, 10.0, 10.0), (-89.9999, -170.0, 10.0),
    (90.0, 0.0, 0.0), (-90.0, 0.0, 500.0), (90.0, 45.0, -1000.0),
    (30.0, 30.0, -5000.0), (-45.0, 100.0, -100000.0),
    (10.0, 20.0, 1000000.0), (-50.0, -120.0, 20200000.0), (5.0, 75.0, 35786000.0),
]

# X Y Z: the surface and heights above it, points on the polar axis, and
# points deep inside towards the centre.
GEOCENTRIC = [
    (6378137.0, 0.0, 0.0), (0.0, 6378137.0, 0.0), (4000000.0, 3000000.0, 3500000.0),
    (-2000000.0, -5000000.0, -3000000.0), (30000000.0, 20000000.0, 10000000.0),
    (0.0, 0.0, 6356752.314245), (0.0, 0.0, -6356752.314245), (0.0, 0.0, 7000000.0),
    (1.0, 0.0, 6356752.0), (3000000.0, 0.0, 3000000.0), (1000000.0, 1000000.0, 1000000.0),
    (100000.0, 0.0, 100000.0), (6000000.0, 0.0, 100.0),
]


def spheroid(a, inverse_f):
    return [f"+R={a}"] if inverse_f == "0" else [f"+a={a}", f"+rf={inverse_f}"]


def cs2cs(source, target, lines):
    command = ["cs2cs", "-f", "%.10f"] + source + ["+to"] + target
    out = subprocess.run(command, input="".join(lines), capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return [line.split()[:3] for line in out]


print("# Geodetic and geocentric coordinates by cs2cs (Debian proj-bin 9.1.1), -f %.10f.")
print("# Made by make_geocentric_reference.py. geodetic A INVERSE_F LAT LON H X Y Z;")
print("# geocentric A INVERSE_F X Y Z LAT LON H (degrees, metres).")
for a, inverse_f in ELLIPSOIDS:
    geodetic = ["+proj=latlong"] + spheroid(a, inverse_f)
    geocentric = ["+proj=geocent"] + spheroid(a, inverse_f)
    # cs2cs reads longitude first.
    out = cs2cs(geodetic, geocentric, [f"{lon} {lat} {h}\n" for lat, lon, h in GEODETIC])
    for (lat, lon, h), (x, y, z) in zip(GEODETIC, out):
        print(f"geodetic {a} {inverse_f} {lat} {lon} {h} {x} {y} {z}")
    out = cs2cs(geocentric, geodetic, [f"{x} {y} {z}\n" for x, y, z in GEOCENTRIC])
    for (x, y, z), (lon, lat, h) in zip(GEOCENTRIC, out):
        print(f"geocentric {a} {inverse_f} {x} {y} {z} {lat} {lon} {h}")
