#!/usr/bin/python3
"""Writes grid_cases.h: set operations on a grid of one plane unit, with
reference areas computed outside the project by GEOS through its Python
binding (Debian packages libgeos-c1v5 and python3-shapely).

Run it with the system interpreter after editing PAIRS or STAR:
    /usr/bin/python3 make_grid_cases.py > grid_cases.h
"""
import math

import shapely
from shapely import geos, wkt
from shapely.geometry import Polygon

# Long thin triangles whose crossings round to the grid (name, A, B).
PAIRS = [
    ("union_half_lost",
     "MULTIPOLYGON(((40100 28647,24677 32953,24671 32949,40100 28647)),"
     "((23303 21677,51519 -6277,51501 -6295,23303 21677)))",
     "MULTIPOLYGON(((31011 13392,30283 23940,30295 23943,31011 13392)),"
     "((47921 18364,53534 45920,53560 45886,47921 18364)),"
     "((25941 17450,25576 19669,25577 19664,25941 17450)))"),
    ("union_mostly_lost",
     "MULTIPOLYGON(((39444 47640,24555 35588,24552 35584,39444 47640)),"
     "((38902 17281,56184 35551,56182 35565,38902 17281)))",
     "MULTIPOLYGON(((45678 50241,26372 31647,26359 31640,45678 50241)),"
     "((43641 22482,28044 -6598,28072 -6590,43641 22482)))"),
    ("difference_lost",
     "MULTIPOLYGON(((22279 16666,46067 29267,46066 29266,22279 16666)),"
     "((43177 16162,71038 37722,71015 37736,43177 16162)),"
     "((46884 40203,18737 47075,18741 47095,46884 40203)))",
     "MULTIPOLYGON(((42127 21697,68161 30865,68176 30870,42127 21697)),"
     "((44311 10860,62434 -4510,62434 -4496,44311 10860)))"),
]

# Two star-shaped rings of STAR_VERTICES vertices each, radii drawn from a
# 64-bit linear congruential generator (multiplier 6364136223846793005,
# increment 1442695040888963407, value >> 11) seeded with STAR_SEED.
STAR_SEED = 2
STAR_VERTICES = 10000
STAR_CENTRES = [(20000000, 20000000), (26000000, 23000000)]
STAR_RADIUS = (8000000, 2000000)  # smallest radius, spread


def stars():
    state = STAR_SEED
    rings = []
    for cx, cy in STAR_CENTRES:
        points = []
        for i in range(STAR_VERTICES):
            state = (6364136223846793005 * state + 1442695040888963407) % 2**64
            r = STAR_RADIUS[0] + (state >> 11) % (STAR_RADIUS[1] + 1)
            a = 2 * math.pi * i / STAR_VERTICES
            points.append((cx + math.floor(r * math.cos(a) + 0.5), cy + math.floor(r * math.sin(a) + 0.5)))
        rings.append(Polygon(points))
    return rings


def holes(g):
    return sum(len(p.interiors) for p in getattr(g, "geoms", [g]))


def main():
    print("/* Set operations on a grid of one plane unit, reference areas computed by")
    print("   GEOS %s (Debian libgeos-c1v5 through python3-shapely %s)"
          % (geos.geos_version_string, shapely.__version__))
    print("   with make_grid_cases.py beside this file. Do not edit by hand. */")
    print("#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_GRID_CASES_H")
    print("#define GEOMETRY_SHAPE_TESTS_REFERENCE_GRID_CASES_H")
    print("")
    print("#include <cstdint>")
    print("")
    print("struct GridCase {")
    print("  const char *name, *a, *b;")
    print("  double intersection, unionArea, aMinusB, bMinusA, symmetric;")
    print("};")
    print("")
    print("inline const GridCase kGridCases[] = {")
    for name, ta, tb in PAIRS:
        a, b = wkt.loads(ta), wkt.loads(tb)
        print('    {"%s",\n     "%s",\n     "%s",\n     %r, %r, %r, %r, %r},' % (
            name, ta, tb, a.intersection(b).area, a.union(b).area, a.difference(b).area,
            b.difference(a).area, a.symmetric_difference(b).area))
    print("};")
    print("")
    a, b = stars()
    u = a.union(b)
    print("/* The union of two star-shaped rings (see make_grid_cases.py). */")
    print("inline constexpr uint64_t kStarSeed = %d;" % STAR_SEED)
    print("inline constexpr int32_t kStarVertices = %d;" % STAR_VERTICES)
    print("inline constexpr int64_t kStarCentres[2][2] = {{%d, %d}, {%d, %d}};"
          % (STAR_CENTRES[0] + STAR_CENTRES[1]))
    print("inline constexpr int64_t kStarRadius[2] = {%d, %d};" % STAR_RADIUS)
    print("inline constexpr double kStarUnionArea = %r;" % u.area)
    print("inline constexpr int32_t kStarUnionHoles = %d;" % holes(u))
    print("")
    print("#endif")


main()
