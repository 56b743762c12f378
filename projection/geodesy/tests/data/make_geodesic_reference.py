#!/usr/bin/env python3
"""Writes geodesic_reference.txt: reference solutions of the inverse geodesic
problem on WGS 84 for nearly antipodal and polar pairs.

The solutions come from GeodSolve of the Debian package geographiclib-tools
(2.1.2), run as `GeodSolve -i -E -p 12`: its exact solution, through elliptic
integrals, accurate to a few nanometres. Run this script with that tool on the
PATH and keep its output as the fixture:

    python3 make_geodesic_reference.py > geodesic_reference.txt

The sweep's points are not stored: the test draws them again from the same
SplitMix64 sequence with the same exact arithmetic (additions and products of
doubles only), so both sides see the same doubles.
"""
import subprocess

SEED = 0x9E3779B97F4A7C15
SWEEP = 10000
MASK = (1 << 64) - 1

# lat1 lon1 lat2 lon2 in degrees: the faults seen, and the corners of the
# nearly antipodal region.
NAMED = [
    (0, 0, -0.06, 179.40),
    (0.1, 0, 0.05, 179.6),
    (90, 0, -90, 0),
    (-90, 30, 90, -120),
    (30, 0, -30, 180),
    (-60, 20, 60, -160),
    (0.5, 0, -0.5, 180),
    (30, 0, -30, 179.5),
    (-45, 10, 45, -170.3),
    (0, 0, 0, 180),
    (0, 0, 0, 179.5),
    (0, 0, 0, 179.3),
    (0, 0, 0.5, 179.5),
    (89.9, 0, -89.9, 180),
    (89.5, 30, -89.7, -150.2),
    (10, 0, -10.0001, 180),
    (-0.0001, 0, 0.0002, 179.999),
    (45, 0, -44.9, 179.95),
    (-20, 170, 20.3, -10.4),
]

# Pairs on the equator or a few units of its latitude off it, from 179 to 180
# degrees of longitude apart: the equatorial line is the shortest path up to
# (1 - f) 180 degrees, a line over the poles beyond it. Within 1e-13 degrees
# of the equator the azimuth lies within a few units in the last place of a
# right angle, yet the longitude still turns with it.
EQUATORIAL_LATITUDES = [(0.0, 0.0), (1e-12, -1e-12), (-1e-9, 1e-9), (1e-6, -1e-6),
                        (-1e-4, 1e-4), (1e-12, 0.0), (0.0, 1e-9), (0.0, 1e-15),
                        (-1e-16, 0.0), (1e-14, -1e-15), (1e-13, 1e-13)]
EQUATORIAL = [(lat1, 0.0, lat2, 179.0 + 0.05 * k)
              for lat1, lat2 in EQUATORIAL_LATITUDES for k in range(21)]


# The direct problem: lat1 lon1 azi1 s12, from short lines to more than a
# half turn, over the poles, along and across the equator, across the
# antimeridian and to nearly antipodal ends.
DIRECT = [
    (40.0, -75.0, 45.0, 10000000.0),
    (-33.0, 151.0, -120.0, 15000000.0),
    (0.0, 0.0, 90.0, 19000000.0),
    (0.0, 0.0, 90.0, 20003931.0),
    (0.0, 10.0, 0.0, 10001965.729),
    (89.9, 0.0, 0.0, 100000.0),
    (-89.0, 45.0, 180.0, 300000.0),
    (-60.0, 20.0, 170.0, 19990000.0),
    (10.0, 0.0, 0.0001, 19000000.0),
    (0.5, 100.0, 89.9, 19900000.0),
    (45.0, 0.0, 179.99, 12000000.0),
    (30.0, 170.0, 60.0, 3000000.0),
    (20.0, 0.0, 70.0, 35000000.0),
    (-0.000001, -179.9, -90.0, 500000.0),
    (51.5, -0.1, -60.0, 1.0),
]


class SplitMix64:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def uniform(self):
        """A double in [0, 1) from the top 53 bits."""
        return (self.next() >> 11) * (1.0 / 9007199254740992.0)


def sweep_pairs():
    """Pairs within one degree of latitude and longitude of the antipode."""
    rng = SplitMix64(SEED)
    for _ in range(SWEEP):
        lat1 = -90.0 + 180.0 * rng.uniform()
        lon1 = -180.0 + 360.0 * rng.uniform()
        lat2 = -lat1 + (2.0 * rng.uniform() - 1.0)
        lon2 = lon1 + 180.0 + (2.0 * rng.uniform() - 1.0)
        # Past a pole: the same latitude on the far side of it.
        if lat2 > 90.0:
            lat2 = 180.0 - lat2
        elif lat2 < -90.0:
            lat2 = -180.0 - lat2
        if lon2 >= 180.0:
            lon2 -= 360.0
        yield lat1, lon1, lat2, lon2


def solve(pairs, form="%.17g %.17g %.17g %.17g\n"):
    """GeodSolve's solutions; its reader takes no exponents, hence `form`
    with fixed decimals for latitudes of 1e-12 degrees."""
    text = "".join(form % p for p in pairs)
    out = subprocess.run(["GeodSolve", "-i", "-E", "-p", "12"], input=text,
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()) for line in out.splitlines()]


def main():
    print("# Inverse geodesic problem on WGS 84 (a = 6378137, 1/f = 298.257223563).")
    print("# Made by make_geodesic_reference.py with GeodSolve -i -E -p 12")
    print("# (Debian geographiclib-tools 2.1.2, exact solution).")
    print("# azi1: azimuth at point 1; azi2: azimuth at point 2 going on along the")
    print("# line (the azimuth back to point 1 is azi2 + 180); degrees and metres.")
    print("# named: lat1 lon1 lat2 lon2 azi1 azi2 s12")
    for pair, (azi1, azi2, s12) in zip(NAMED, solve(NAMED)):
        print("named %s %s %s %s %.10f %.10f %.5f" % (*pair, azi1, azi2, s12))
    print("# equatorial: lat1 lon1 lat2 lon2 azi1 azi2 s12")
    for pair, (azi1, azi2, s12) in zip(EQUATORIAL, solve(EQUATORIAL, "%.20f %.20f %.20f %.20f\n")):
        print("equatorial %.17g %.17g %.17g %.17g %.10f %.10f %.5f" % (*pair, azi1, azi2, s12))
    print("# direct: lat1 lon1 azi1 s12 lat2 lon2 (GeodSolve -E -p 12)")
    text = "".join("%.12f %.12f %.12f %.6f\n" % d for d in DIRECT)
    out = subprocess.run(["GeodSolve", "-E", "-p", "12"], input=text, capture_output=True,
                         text=True, check=True).stdout.splitlines()
    for d, line in zip(DIRECT, out):
        lat2, lon2 = (float(v) for v in line.split()[:2])
        print("direct %.17g %.17g %.17g %.17g %.12f %.12f" % (*d, lat2, lon2))
    print("# sweep: azi1 azi2 s12 of the SplitMix64 pairs, seed 0x%X, in order" % SEED)
    for azi1, azi2, s12 in solve(list(sweep_pairs())):
        print("%.9f %.9f %.5f" % (azi1, azi2, s12))


if __name__ == "__main__":
    main()
