#!/usr/bin/env python3
"""Writes geodesic_ellipsoids_reference.txt: the inverse geodesic problem on
several ellipsoids and a sphere, solved by `geod -I` of the Debian package
proj-bin (9.1.1) with -f %.12f and -F %.9f. Run with that tool on the PATH and keep the
output as the fixture:

    python3 make_geodesic_ellipsoids_reference.py > geodesic_ellipsoids_reference.txt

Lines: `pair A INVERSE_F LAT1 LON1 LAT2 LON2 AZ12 AZ21 S12`, degrees and
metres, INVERSE_F 0 for a sphere; AZ21 is the azimuth at point 2 back to
point 1.
"""
import subprocess

ELLIPSOIDS = [
    (6378137.0, "298.257223563"),   # WGS 84
    (6378206.4, "294.9786982"),     # Clarke 1866
    (6377397.155, "299.1528128"),   # Bessel 1841
    (6378388.0, "297"),             # International 1924
    (6371000.0, "0"),               # sphere
    (6400000.0, "150"),             # a flatter one
]

# lat1 lon1 lat2 lon2 in degrees.
PAIRS = [
    # Meridional: along one meridian, to a pole, and over a pole.
    (10.0, 20.0, 60.0, 20.0),
    (-80.0, 0.0, 80.0, 0.0),
    (0.0, 0.0, 90.0, 0.0),
    (-90.0, 0.0, 45.0, 30.0),
    (80.0, 0.0, 70.0, 180.0),
    (-85.0, -100.0, -89.0, 80.0),
    # Equatorial, across the antimeridian, and beyond (1 - f) 180 degrees.
    (0.0, 0.0, 0.0, 90.0),
    (0.0, -170.0, 0.0, 170.0),
    (0.0, 0.0, 0.0, 179.0),
    (0.0, 0.0, 0.0, 179.8),
    (0.0, 0.0, 0.0, 180.0),
    # Nearly antipodal.
    (0.5, 0.0, -0.5, 179.5),
    (30.0, 0.0, -30.0, 179.8),
    (-45.0, 10.0, 45.01, -170.01),
    (60.0, 0.0, -59.5, 179.9),
    # A millimetre apart, north, east and diagonally; coincident.
    (40.0, -75.0, 40.000000009, -75.0),
    (40.0, -75.0, 40.0, -75.0000000117),
    (-33.0, 151.0, -33.000000006, 151.000000008),
    (0.0, 0.0, 0.0, 0.000000009),
    (40.0, -75.0, 40.0, -75.0),
    # Ordinary lines.
    (51.5, -0.1, 40.7, -74.0),
    (-33.9, 18.4, 35.7, 139.7),
]


def spheroid_arguments(a, inverse_f):
    return [f"+R={a}"] if inverse_f == "0" else [f"+a={a}", f"+rf={inverse_f}"]


print("# Inverse geodesic problem solved by geod -I (Debian proj-bin 9.1.1), -f %.12f -F %.9f.")
print("# Made by make_geodesic_ellipsoids_reference.py.")
print("# pair A INVERSE_F LAT1 LON1 LAT2 LON2 AZ12 AZ21 S12 (degrees, metres);")
print("# AZ21 is the azimuth at point 2 back to point 1.")
for a, inverse_f in ELLIPSOIDS:
    command = ["geod", "-I", "-f", "%.12f", "-F", "%.9f"] + spheroid_arguments(a, inverse_f)
    text = "".join(f"{lat1:.12f} {lon1:.12f} {lat2:.12f} {lon2:.12f}\n"
                   for lat1, lon1, lat2, lon2 in PAIRS)
    out = subprocess.run(command, input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    for (lat1, lon1, lat2, lon2), line in zip(PAIRS, out):
        az12, az21, s12 = line.split()
        print(f"pair {a} {inverse_f} {lat1:.12g} {lon1:.12g} {lat2:.12g} {lon2:.12g} "
              f"{az12} {az21} {s12}")
