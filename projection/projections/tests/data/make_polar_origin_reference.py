#!/usr/bin/env python3
"""Prints reference coordinates of the ellipsoidal Lambert Azimuthal Equal
Area and Double Stereographic projections about origins a hair from a pole,
for the tables of LambertAzimuthalEqualArea.OriginsNextToAPole and
Stereographic.DoubleStereographicOriginsNextToAPole: the closed formulas
(EPSG Guidance Note 7-2, methods 9820 and 9809) evaluated in 60-digit
decimal arithmetic, where double precision loses the cosine of the origin's
authalic or conformal latitude.

    python3 make_polar_origin_reference.py
"""
from decimal import Decimal as D, getcontext

getcontext().prec = 60
PI = D("3.14159265358979323846264338327950288419716939937510")
RAD = PI / 180


def sin(x):
    x = x % (2 * PI)
    total, term, n = D(0), x, 1
    while abs(term) > D("1e-58"):
        total += term
        term = -term * x * x / ((n + 1) * (n + 2))
        n += 2
    return total


def cos(x):
    return sin(PI / 2 - x)


def laea(a, inverse_f, lon0, lat0, lon, lat):
    a, f = D(a), 1 / D(inverse_f)
    e2 = f * (2 - f)
    e = e2.sqrt()

    def q(phi):
        s = sin(phi)
        return (1 - e2) * (s / (1 - e2 * s * s) - 1 / (2 * e) * ((1 - e * s) / (1 + e * s)).ln())

    qp = q(PI / 2)
    rq = a * (qp / 2).sqrt()
    sb0 = q(D(lat0) * RAD) / qp
    cb0 = (1 - sb0 * sb0).sqrt()
    m0 = cos(D(lat0) * RAD) / (1 - e2 * sin(D(lat0) * RAD) ** 2).sqrt()
    stretch = a * m0 / (rq * cb0)
    sb = q(D(lat) * RAD) / qp
    cb = (1 - sb * sb).sqrt()
    dl = (D(lon) - D(lon0)) * RAD
    b = rq * (2 / (1 + sb0 * sb + cb0 * cb * cos(dl))).sqrt()
    return b * stretch * cb * sin(dl), (b / stretch) * (cb0 * sb - sb0 * cb * cos(dl))


def asin_cos(s):
    return (1 - s * s).sqrt()


def double_stereographic(a, inverse_f, lon0, lat0, lon, lat):
    a, f = D(a), 1 / D(inverse_f)
    e2 = f * (2 - f)
    e = e2.sqrt()
    p0 = D(lat0) * RAD
    s0 = sin(p0)
    rho0 = a * (1 - e2) / (1 - e2 * s0 * s0) ** D("1.5")
    nu0 = a / (1 - e2 * s0 * s0).sqrt()
    r = (rho0 * nu0).sqrt()
    n = (1 + e2 * cos(p0) ** 4 / (1 - e2)).sqrt()
    w1 = ((1 + s0) / (1 - s0) * ((1 - e * s0) / (1 + e * s0)) ** e) ** n
    sin_chi1 = (w1 - 1) / (w1 + 1)
    c = (n + s0) * (1 - sin_chi1) / ((n - s0) * (1 + sin_chi1))
    w2 = c * w1
    sin_chi0 = (w2 - 1) / (w2 + 1)
    cos_chi0 = asin_cos(sin_chi0)
    s = sin(D(lat) * RAD)
    w = c * ((1 + s) / (1 - s) * ((1 - e * s) / (1 + e * s)) ** e) ** n
    sin_chi = (w - 1) / (w + 1)
    cos_chi = asin_cos(sin_chi)
    dl = D(lon) - D(lon0)
    dl = dl - 360 if dl > 180 else (dl + 360 if dl < -180 else dl)
    big_l = n * dl * RAD
    b = 1 + sin_chi * sin_chi0 + cos_chi * cos_chi0 * cos(big_l)
    return (2 * r * cos_chi * sin(big_l) / b,
            2 * r * (sin_chi * cos_chi0 - cos_chi * sin_chi0 * cos(big_l)) / b)


# (a, 1/f, lon0, lat0, [(lon, lat)])
CASES = [
    ("6377397.155", "299.1528128", "-101.355", "89.999", [("91.492", "49.675"), ("-8.965", "41.63")]),
    ("6378137.0", "298.257223563", "30", "-89.9999", [("30", "-45"), ("-150", "-60"), ("120", "-10")]),
]

for projection in (laea, double_stereographic):
    print("//", projection.__name__)
    for a, inverse_f, lon0, lat0, points in CASES:
        for lon, lat in points:
            x, y = projection(a, inverse_f, lon0, lat0, lon, lat)
            print("{%s, %s, %s, %s, %s, %s, %.6f, %.6f}," % (a, inverse_f, lon0, lat0, lon, lat, x, y))
