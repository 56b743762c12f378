#!/usr/bin/env python3
"""Writes circle_reference.txt: points on the boundary of geodesic caps on
spheroids, from GeodSolve of the Debian package geographiclib-tools (2.1.2).
For each cap the radius along the surface is the meridian arc spanning the
cap's angular radius from the pole (GeodSolve -i from latitude 90 - radius
to the pole), and a boundary point is the end of the direct geodesic from
the centre over that distance at the point's azimuth (i * step degrees,
clockwise from north), its longitude brought within 180 degrees of the
centre's. Run with that tool on the PATH and keep the output as the fixture:

    python3 make_circle_reference.py > circle_reference.txt
"""
import math
import subprocess

DEGREE = 0.017453292519943295

CAPS = [
    # Krovak's cap on Bessel 1841: 15 degrees times the cosine of the centre's latitude.
    ("bessel-krovak", 6377397.155, "299.1528128", 24.8333, 49.5,
     math.cos(49.5 * DEGREE) * 0.2617993877991494, 0.25),
    # New Zealand map grid's cap on International 1924: 20 degrees.
    ("international-nzmg", 6378388.0, "297", 173.0, -41.0, 0.3490658503988659, 0.25),
    # A 30-degree cap on WGS 84.
    ("wgs84-30", 6378137.0, "298.257223563", 10.0, 20.0, 30 * DEGREE, 0.25),
]
INDICES = [0, 1, 100, 359, 360, 361, 719, 720, 1000, 1080, 1439]


def geodsolve(a, inverse_f, args, line):
    out = subprocess.run(["GeodSolve", "-e", str(a), "1/" + inverse_f, "-p", "12"] + args,
                         input=line + "\n", capture_output=True, text=True, check=True)
    return [float(v) for v in out.stdout.split()]


print("# Geodesic cap boundaries by GeodSolve -e A 1/F -p 12 (Debian geographiclib-tools")
print("# 2.1.2). Made by make_circle_reference.py.")
print("# cap NAME A INVERSE_F LON LAT RADIUS_RAD STEP_DEG; vertex I LON LAT (degrees)")
for name, a, inverse_f, lon, lat, radius, step in CAPS:
    rho = (math.pi / 2 - radius) / DEGREE
    distance = geodsolve(a, inverse_f, ["-i"], f"{rho!r} 0 90 0")[2]
    print(f"cap {name} {a} {inverse_f} {lon} {lat} {radius!r} {step}")
    for i in INDICES:
        lat2, lon2, _ = geodsolve(a, inverse_f, [], f"{lat} {lon} {i * step} {distance!r}")
        if abs(lon2 - lon) > 180:
            lon2 += 360 if lon2 - lon <= 0 else -360
        print(f"vertex {i} {lon2!r} {lat2!r}")
