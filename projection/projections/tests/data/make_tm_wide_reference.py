#!/usr/bin/env python3
"""Writes tm_wide_reference.txt: exact ellipsoidal Transverse Mercator
coordinates across the projection's horizon (up to 45 degrees of longitude
from the central meridian), computed with mpmath at 40 digits as the complex
meridian arc: the isometric coordinates w = psi + i dlon are inverted for the
complex latitude P (atanh(sin P) - e atanh(e sin P) = w, Newton's method),
and y + i x = a k0 (E(P | e^2) - e^2 sin P cos P / sqrt(1 - e^2 sin^2 P)).
Agrees with tm_reference.txt (an independent exact tool) to its 1e-6 m print.

    python3 make_tm_wide_reference.py > tm_wide_reference.txt

Same layout as tm_reference.txt: a `system` line (name, a, inverse
flattening, k0, central meridian in degrees), then `point` lines: latitude
and longitude in degrees, x and y in metres from the natural origin.
"""
from mpmath import mp, mpf, mpc, sin, cos, atanh, asin, tanh, sqrt, ellipe, radians

mp.dps = 40


def transverse_mercator(a, inverse_f, k0, lat, dlon):
    a, k0 = mpf(a), mpf(k0)
    f = 1 / mpf(inverse_f)
    e2 = f * (2 - f)
    e = sqrt(e2)
    phi, lam = radians(mpf(lat)), radians(mpf(dlon))
    w = mpc(atanh(sin(phi)) - e * atanh(e * sin(phi)), lam)
    p = asin(tanh(w))
    for _ in range(100):
        s = sin(p)
        step = (atanh(s) - e * atanh(e * s) - w) * cos(p) * (1 - e2 * s * s) / (1 - e2)
        p -= step
        if abs(step) < mpf(10) ** -36:
            break
    s = sin(p)
    zeta = ellipe(p, e2) - e2 * s * cos(p) / sqrt(1 - e2 * s * s)
    return a * k0 * zeta.imag, a * k0 * zeta.real


A, INVERSE_F, K0, LON0 = "6378137.0", "298.257223563", "0.9996", "15.0"
POINTS = ([(lat, dl) for dl in (10.0, 30.0, 44.0, -44.0)
           for lat in (0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, -45.0)]
          + [(45.0, 3.0), (0.0, 45.0), (89.0, 45.0)])

print("# Exact Transverse Mercator across the 45-degree horizon, made by")
print("# make_tm_wide_reference.py (mpmath, the complex meridian arc).")
print("# system NAME A INVERSE_F K0 LON0; point LAT LON X Y (degrees, metres)")
print(f"system wgs84 {A} {INVERSE_F} {K0} {LON0}")
for lat, dl in POINTS:
    x, y = transverse_mercator(A, INVERSE_F, K0, lat, dl)
    print(f"point {lat} {float(mpf(LON0) + dl)} {float(x):.6f} {float(y):.6f}")
