#!/usr/bin/env python3
"""Writes datum_reference.txt: points moved between datums by `cct` of the
Debian package proj-bin (9.1.1): geocentric translation, the seven-parameter
transformation in both rotation conventions, Molodensky-Badekas, and the
standard and abridged Molodensky formulas. Run with that tool on the PATH and
keep the output as the fixture:

    python3 make_datum_reference.py > datum_reference.txt

Each block starts with a `method` line: the method's name in the method
table, the source spheroid (semi-major axis, inverse flattening), the target
spheroid, then the ten values the method reads, in its own units: the
translations in metres, the rotations in radians, the scale difference as a
ratio, the Badekas origin in metres. It is followed by the `cct` command and
its `point` lines: longitude, latitude and ellipsoidal height on the source
datum, then on the target datum (degrees, metres).
"""
import math
import subprocess

WGS84 = (6378137.0, "298.257223563")
AIRY = (6377563.396, "299.3249646")
INTERNATIONAL = (6378388.0, "297")
CLARKE1866 = (6378206.4, "294.9786982")
BESSEL = (6377397.155, "299.1528128")

ARCSECOND = math.pi / 180.0 / 3600.0

# Over the globe: the equator, both sides of the antimeridian, near the
# poles, heights above and below the ellipsoid.
POINTS = [(0.0, 0.0, 0.0), (10.0, 45.0, 100.0), (-120.0, -33.0, -20.0), (179.9, 60.0, 500.0),
          (-179.9, -60.0, 0.0), (45.0, 89.9, 0.0), (100.0, -89.5, 1000.0), (-75.0, 10.0, 3000.0),
          (150.0, -45.0, 0.0), (-1.5, 52.5, 80.0)]


def seven(tx, ty, tz, rx, ry, rz, ppm):
    """The values in the method's units, from arc-seconds and parts per million."""
    return [tx, ty, tz, rx * ARCSECOND, ry * ARCSECOND, rz * ARCSECOND, ppm * 1e-6, 0.0, 0.0, 0.0]


def cart(spheroid):
    a, rf = spheroid
    return f"+proj=cart +a={a} +rf={rf}"


def helmert(values, convention, extra=""):
    tx, ty, tz, rx, ry, rz, ds = values[:7]
    return (f"+proj=helmert +exact +x={tx!r} +y={ty!r} +z={tz!r} +rx={rx / ARCSECOND!r}"
            f" +ry={ry / ARCSECOND!r} +rz={rz / ARCSECOND!r} +s={ds * 1e6!r}"
            f" +convention={convention}{extra}")


def through_geocentric(source, target, step):
    return f"+proj=pipeline +step {cart(source)} +step {step} +step +inv {cart(target)}"


def molodensky(source, target, values, abridged):
    a1, rf1 = source
    a2, rf2 = target
    da = a2 - a1
    df = 1.0 / float(rf2) - 1.0 / float(rf1)
    return (f"+proj=molodensky +a={a1} +rf={rf1} +da={da!r} +df={df!r} +dx={values[0]!r}"
            f" +dy={values[1]!r} +dz={values[2]!r}" + (" +abridged" if abridged else ""))


TRANSLATION = [-87.0, -98.0, -121.0] + [0.0] * 7
# A national grid's datum to WGS 84 in the position vector form.
OSGB = seven(446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489)
# Large rotations and scale, in the coordinate frame form only: the position
# vector form negates the rotations of that form, whose exact matrix differs
# from the transposed one by products of the rotations (5 mm at 7").
LARGE = seven(-580.0, 120.0, -400.0, -4.5, 1.2, -7.0, 8.3)
BADEKAS = seven(-270.933, 115.599, -360.226, -5.266, -1.238, 2.381, -5.109)
BADEKAS[7:10] = [2464351.59, -5783466.61, 974809.81]

# (method, source, target, values, cct operation)
METHODS = [
    ("Geocentric_Translation", WGS84, CLARKE1866, TRANSLATION,
     through_geocentric(WGS84, CLARKE1866, helmert(TRANSLATION, "position_vector"))),
    ("Position_Vector", AIRY, WGS84, OSGB,
     through_geocentric(AIRY, WGS84, helmert(OSGB, "position_vector"))),
    ("Coordinate_Frame", INTERNATIONAL, WGS84, LARGE,
     through_geocentric(INTERNATIONAL, WGS84, helmert(LARGE, "coordinate_frame"))),
    ("Bursa_Wolf", BESSEL, WGS84, LARGE,
     through_geocentric(BESSEL, WGS84, helmert(LARGE, "coordinate_frame"))),
    ("Molodensky_Badekas", INTERNATIONAL, WGS84, BADEKAS,
     through_geocentric(INTERNATIONAL, WGS84,
                        f"+proj=molobadekas +exact +x={BADEKAS[0]!r} +y={BADEKAS[1]!r} +z={BADEKAS[2]!r}"
                        f" +rx={BADEKAS[3] / ARCSECOND!r} +ry={BADEKAS[4] / ARCSECOND!r}"
                        f" +rz={BADEKAS[5] / ARCSECOND!r} +s={BADEKAS[6] * 1e6!r}"
                        f" +px={BADEKAS[7]!r} +py={BADEKAS[8]!r} +pz={BADEKAS[9]!r}"
                        " +convention=coordinate_frame")),
    ("Molodensky", WGS84, CLARKE1866, TRANSLATION,
     molodensky(WGS84, CLARKE1866, TRANSLATION, False)),
    ("Molodensky", INTERNATIONAL, WGS84, [-87.0, -98.0, -121.0] + [0.0] * 7,
     molodensky(INTERNATIONAL, WGS84, [-87.0, -98.0, -121.0], False)),
    ("Molodensky_Abridged", WGS84, CLARKE1866, TRANSLATION,
     molodensky(WGS84, CLARKE1866, TRANSLATION, True)),
]

print("# Points moved between datums by cct (Debian proj-bin 9.1.1).")
print("# Made by make_datum_reference.py. method NAME A1 INVERSE_F1 A2 INVERSE_F2 V0..V9;")
print("# then the cct operation; point LON LAT H LON2 LAT2 H2 (degrees, metres).")
for name, source, target, values, operation in METHODS:
    print(f"method {name} {source[0]} {source[1]} {target[0]} {target[1]} "
          + " ".join(repr(v) for v in values))
    print("# cct -d 10 " + operation)
    text = "".join(f"{lon} {lat} {h} 0\n" for lon, lat, h in POINTS)
    out = subprocess.run(["cct", "-d", "10"] + operation.split(), input=text,
                         capture_output=True, text=True, check=True).stdout.splitlines()
    for (lon, lat, h), line in zip(POINTS, out):
        lon2, lat2, h2 = line.split()[:3]
        print(f"point {lon} {lat} {h} {lon2} {lat2} {h2}")
