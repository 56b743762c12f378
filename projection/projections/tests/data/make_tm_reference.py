#!/usr/bin/env python3
"""Writes tm_reference.txt: exact Transverse Mercator coordinates from
TransverseMercatorProj of the Debian package geographiclib-tools (2.1.2), its
default exact algorithm (accurate to a few nanometres), printed with -p 6.
The exact algorithm needs a positive flattening; on the sphere (f = 0) the
tool's series form (-s) is used, which for f = 0 is the exact spherical
Transverse Mercator.
Run with that tool on the PATH and keep the output as the fixture:

    python3 make_tm_reference.py > tm_reference.txt

Each block starts with a `system` line (a, f, k0, central meridian in
degrees) followed by `point` lines: latitude and longitude in degrees, then
x and y in metres from the natural origin (no false origin).
"""
import subprocess

SYSTEMS = [
    # Snyder's worked example (PP 1395, chapter 8): Clarke 1866.
    ("clarke1866", 6378206.4, "1/294.9786982", 0.9996, -75.0, [(40.5, -73.5)]),
    # WGS 84, UTM zone 33 (central meridian 15): a grid over the zone's
    # neighbourhood within 6 degrees of the central meridian, |lat| <= 84.
    ("wgs84", 6378137.0, "1/298.257223563", 0.9996, 15.0,
     [(lat, 15.0 + dl)
      for lat in (-84.0, -70.0, -45.0, -20.0, -1.0, 0.0, 0.5, 20.0, 45.0, 70.0, 84.0)
      for dl in (-6.0, -4.5, -3.0, -1.5, -0.25, 0.0, 0.25, 1.5, 3.0, 4.5, 6.0)]
     + [(45.0, 16.0)]),
    # A sphere, up to 80 degrees from the meridian.
    ("sphere", 6371000.0, "0", 1.0, 10.0,
     [(lat, 10.0 + dl) for lat in (-60.0, -10.0, 0.0, 30.0, 75.0)
      for dl in (-80.0, -30.0, 0.0, 12.5, 45.0, 80.0)]),
]

print("# Exact Transverse Mercator, TransverseMercatorProj -e A F -k K0 -l LON0 -p 6")
print("# (with -s for the sphere, where that form is exact)")
print("# (Debian geographiclib-tools 2.1.2). Made by make_tm_reference.py.")
print("# system NAME A INVERSE_F K0 LON0; point LAT LON X Y (degrees, metres)")
for name, a, f, k0, lon0, points in SYSTEMS:
    inverse_f = f.split("/")[1] if "/" in f else "0"
    print(f"system {name} {a} {inverse_f} {k0} {lon0}")
    text = "".join(f"{lat} {lon}\n" for lat, lon in points)
    out = subprocess.run(
        ["TransverseMercatorProj"] + (["-s"] if f == "0" else [])
        + ["-e", str(a), f, "-k", str(k0), "-l", str(lon0), "-p", "6"],
        input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    for (lat, lon), line in zip(points, out):
        x, y = line.split()[:2]
        print(f"point {lat} {lon} {x} {y}")
