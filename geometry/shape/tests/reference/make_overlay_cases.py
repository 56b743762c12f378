#!/usr/bin/python3
"""Writes overlay_cases.h: reference areas of set operations on pairs of
shapes, computed outside the project by GEOS through its Python binding
(Debian packages libgeos-c1v5 and python3-shapely).

Run it with the system interpreter after editing PAIRS:
    /usr/bin/python3 make_overlay_cases.py > overlay_cases.h
"""
import shapely
from shapely import geos, wkt

# name, shape A, shape B (plane units; the tests read them on a 1e-6 grid).
PAIRS = [
    ("hole_against_square",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(4 4,4 6,6 6,6 4,4 4))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))"),
    ("hole_through_first_vertex",
     "POLYGON((10 10,20 10,20 20,10 20,10 10),(10 10,12 15,15 12,10 10))",
     "POLYGON((15 15,25 15,25 25,15 25,15 15))"),
    ("shared_half_edge",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 5,20 5,20 15,10 15,10 5))"),
    ("collinear_overlap",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((5 -5,15 -5,15 0,5 0,5 -5))"),
    ("crossing_squares",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))"),
    ("island_in_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "POLYGON((10 -5,25 -5,25 10,10 10,10 -5))"),
    ("corner_touch",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 10,20 10,20 20,10 20,10 10))"),
    ("three_holes_touching_and_a_corner_triangle",
     "POLYGON((0 0,40 0,40 30,0 30,0 0),(5 5,10 15,15 5,5 5),(15 5,20 15,25 5,15 5),"
     "(25 5,30 15,35 5,25 5))",
     "POLYGON((15 5,17 5,16 7,15 5))"),
    ("parts_touching_at_a_vertex_and_a_rectangle",
     "MULTIPOLYGON(((0 0,40 0,40 30,0 30,0 0)),((40 30,80 30,80 70,40 70,40 30)))",
     "POLYGON((20 10,60 10,60 50,20 50,20 10))"),
    ("parts_with_holes_touching_at_a_vertex",
     "MULTIPOLYGON(((0 0,40 0,40 30,0 30,0 0),(10 10,20 10,20 20,10 20,10 10)),"
     "((40 30,80 30,80 70,40 70,40 30),(50 40,60 40,60 50,50 50,50 40)))",
     "POLYGON((5 5,70 5,70 60,5 60,5 5))"),
    ("parts_and_holes_meeting_at_one_vertex",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(20 20,15 10,10 15,20 20)),"
     "((20 20,40 20,40 40,20 40,20 20),(20 20,25 30,30 25,20 20)),((20 20,0 40,0 30,20 20)))",
     "POLYGON((5 5,30 5,30 30,5 30,5 5))"),
    ("same_square",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))"),
]


def area(g):
    return round(g.area, 9)


def main():
    print("/* Reference areas of set operations, computed by GEOS %s (Debian"
          % geos.geos_version_string)
    print("   libgeos-c1v5 through python3-shapely %s) with" % shapely.__version__)
    print("   make_overlay_cases.py beside this file. Do not edit by hand. */")
    print("#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_OVERLAY_CASES_H")
    print("#define GEOMETRY_SHAPE_TESTS_REFERENCE_OVERLAY_CASES_H")
    print("")
    print("struct OverlayCase {")
    print("  const char *name, *a, *b;")
    print("  double intersection, unionArea, aMinusB, bMinusA, symmetric;")
    print("};")
    print("")
    print("inline const OverlayCase kOverlayCases[] = {")
    for name, ta, tb in PAIRS:
        a, b = wkt.loads(ta), wkt.loads(tb)
        print('    {"%s",\n     "%s",\n     "%s",\n     %r, %r, %r, %r, %r},' % (
            name, ta, tb, area(a.intersection(b)), area(a.union(b)),
            area(a.difference(b)), area(b.difference(a)),
            area(a.symmetric_difference(b))))
    print("};")
    print("")
    print("#endif")


main()
