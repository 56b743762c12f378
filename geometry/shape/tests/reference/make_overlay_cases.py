#!/usr/bin/python3
"""Writes overlay_cases.h: reference areas of set operations on pairs of
shapes, computed outside the project by GEOS through its Python binding
(Debian packages libgeos-c1v5 and python3-shapely).

Run it with the system interpreter after editing PAIRS:
    /usr/bin/python3 make_overlay_cases.py > overlay_cases.h

LINE_PAIRS hold a line and a line or an area: lengths of the line pieces,
paths counted after joining the pieces of each input path end to end, and
points left alone. The library cuts a line where the other line crosses it
inside a segment, and its line-with-area overlay gives line pieces only
(no points where the line touches the area), so the counts follow suit.
"""
import shapely
from shapely import geos, ops, wkt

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
    ("spike_on_an_edge",
     "POLYGON((0 0,10 0,10 5,15 5,10 5,10 10,0 10,0 0))",
     "POLYGON((5 0,20 0,20 10,5 10,5 0))"),
    ("ring_with_repeated_points",
     "POLYGON((0 0,10 0,10 0,10 10,0 10,0 10,0 0))",
     "POLYGON((5 -5,15 -5,15 5,5 5,5 -5))"),
    ("hole_touching_the_shell_and_a_bar_through_the_touch",
     "POLYGON((0 0,10 0,10 10,0 10,0 5,0 0),(0 5,6 2,6 8,0 5))",
     "POLYGON((-5 4,3 4,3 6,-5 6,-5 4))"),
    ("disjoint_squares",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((20 0,30 0,30 10,20 10,20 0))"),
    ("same_square_from_another_vertex_reversed",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 10,10 0,0 0,0 10,10 10))"),
    ("quarter_in_a_corner",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((0 0,5 0,5 5,0 5,0 0))"),
    ("triangle_with_a_vertex_on_the_other_edge",
     "POLYGON((0 0,10 0,5 5,0 0))",
     "POLYGON((5 0,10 -5,15 0,10 5,5 0))"),
    ("nearly_parallel_edges_at_large_coordinates",
     "POLYGON((100000 100000,200000 100001,200000 100010,100000 100010,100000 100000))",
     "POLYGON((100000 99999.999999,200000 100001.000001,200000 99990,100000 99990,100000 99999.999999))"),
    ("touching_parts_and_a_square_over_the_touch",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))"),
    ("square_covering_touching_parts",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((-1 -1,21 -1,21 21,-1 21,-1 -1))"),
    ("squares_sharing_a_whole_edge",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 0,20 0,20 10,10 10,10 0))"),
    ("touching_parts_and_a_square_sharing_edges_with_both",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((10 0,20 0,20 10,10 10,10 0))"),
    ("c_shape_closed_into_a_hole",
     "POLYGON((0 0,30 0,30 10,10 10,10 20,30 20,30 30,0 30,0 0))",
     "POLYGON((30 0,40 0,40 30,30 30,30 0))"),
    ("c_shape_closed_by_a_notched_bar",
     "POLYGON((0 0,30 0,30 10,10 10,10 20,20 20,20 30,0 30,0 0))",
     "POLYGON((30 0,40 0,40 30,20 30,20 20,30 10,30 0))"),
]

SQUARE = "POLYGON((0 0,10 0,10 10,0 10,0 0))"
HOLED = "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))"

# name, line A, line or area B.
LINE_PAIRS = [
    ("line_across_a_hole", "LINESTRING(-5 10,25 10)", HOLED),
    ("line_along_a_side_then_inside", "LINESTRING(-5 0,5 0,5 5)", SQUARE),
    ("line_through_touching_corners", "LINESTRING(5 15,15 5)",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))"),
    ("line_touching_a_corner_from_outside", "LINESTRING(5 15,10 10,15 15)", SQUARE),
    ("line_zigzag_through_corners", "LINESTRING(-5 5,0 10,5 5,10 10,15 5)", SQUARE),
    ("line_with_a_repeated_point_inside", "LINESTRING(-2 2,5 5,5 5,12 2)", SQUARE),
    ("touching_paths_across_a_square", "MULTILINESTRING((-5 5,5 5),(5 5,15 5))", SQUARE),
    ("line_inside_a_hole", "LINESTRING(7 7,13 13)", HOLED),
    ("line_along_a_hole_edge", "LINESTRING(0 5,10 5)", HOLED),
    ("line_nearly_along_an_edge_at_large_coordinates",
     "LINESTRING(100000 99999.999999,200000 100001.000001)",
     "POLYGON((100000 100000,200000 100001,200000 200000,100000 200000,100000 100000))"),
    ("lines_overlapping_collinearly", "LINESTRING(0 0,10 0)", "LINESTRING(5 0,15 0)"),
    ("lines_crossing", "LINESTRING(0 0,10 10)", "LINESTRING(0 10,10 0)"),
    ("lines_meeting_at_ends", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,10 10)"),
    ("line_and_its_reverse", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,5 0,0 0)"),
    ("line_inside_a_longer_line", "LINESTRING(2 0,8 0)", "LINESTRING(0 0,10 0)"),
    ("nearly_parallel_lines_crossing_far_out", "LINESTRING(0 0,100000 1)",
     "LINESTRING(0 0.000001,100000 0.999999)"),
    ("line_overlapping_and_crossing", "LINESTRING(0 0,10 0,10 10)", "LINESTRING(5 0,15 0,15 5,5 5)"),
    ("simple_line_nearly_doubling_back_through_an_area",
     "LINESTRING(100000 99999.999999,100000 150000,150000 300000,100000 150000.000001)",
     "POLYGON((250000 99999.999998,200000 100000.000002,100000 150000.000002,100000 199999.999998,"
     "300000 150000.000002,250000 99999.999998))"),
    ("simple_line_turning_back_on_a_thin_area",
     "LINESTRING(100000 200000.000002,100000 100000.000001,150000 300000,150000 150000.000002)",
     "POLYGON((150000 299999.999999,200000 299999.999999,200000 300000.000001,150000 300000.000001,"
     "150000 299999.999999))"),
    ("line_leaving_an_area_from_beside_its_corner",
     "LINESTRING(150000 100000.000002,200000 149999.999999)",
     "POLYGON((150000 100000,100000 250000,150000 249999.999998,150000 100000))"),
]

# name, points A, points, line or area B: the points of A that B holds and
# those it does not hold (holes, boundaries and line ends included).
POINT_PAIRS = [
    ("points_inside_on_the_edge_in_the_hole_and_outside",
     "MULTIPOINT((2 2),(10 0),(10 10),(0 5),(25 5),(12 12))", HOLED),
    ("point_at_a_hole_vertex", "POINT(15 5)", HOLED),
    ("point_in_a_hole", "POINT(7 7)", HOLED),
    ("points_in_an_island_its_hole_and_the_shell",
     "MULTIPOINT((10 10),(6 6),(2 2),(12 12))",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))"),
    ("points_on_touching_parts", "MULTIPOINT((10 10),(5 5),(10 15),(15 5))",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))"),
    ("points_on_a_line_vertices_ends_and_beside", "MULTIPOINT((0 0),(5 5),(7 3),(8 2),(10 0),(11 0))",
     "LINESTRING(0 0,5 5,10 0)"),
    ("points_on_a_multiline_join", "MULTIPOINT((5 0),(2 0),(5 1))", "MULTILINESTRING((0 0,5 0),(5 0,10 0))"),
    ("points_and_points", "MULTIPOINT((0 0),(1 1),(2 2))", "MULTIPOINT((1 1),(3 3),(2 2))"),
    ("point_and_the_same_point", "POINT(4 4)", "POINT(4 4)"),
]


def point_list(g):
    """The points of a point shape, sorted, as "x y,x y"."""
    coords = sorted(p.coords[0] for p in parts_of(g) if p.geom_type == "Point")
    return ",".join("%.9g %.9g" % c for c in coords)


def near_origin(a, b):
    """Both shapes moved by the same step near the origin and put back on
    the grid of the tests, where GEOS's doubles measure areas of large
    coordinates without loss."""
    x = round(min(a.bounds[0], b.bounds[0]), 6)
    y = round(min(a.bounds[1], b.bounds[1]), 6)
    move = lambda g: ops.transform(lambda p, q: (round(p - x, 6), round(q - y, 6)), g)
    return move(a), move(b)


def area(g):
    return round(g.area, 9)


def length(g):
    return round(g.length, 9)


def parts_of(g):
    return [p for p in getattr(g, "geoms", [g]) if not p.is_empty]


def paths(line, cut, other, cuts=()):
    """Paths of cut(path of line, other) over the line's paths, each path's
    pieces joined end to end and then cut at the given points."""
    count = 0
    for path in parts_of(line):
        pieces = [p for p in parts_of(cut(path, other)) if p.geom_type == "LineString"]
        if not pieces:
            continue
        merged = ops.linemerge(pieces)
        for point in cuts:
            merged = ops.split(ops.snap(merged, point, 1e-9), point)
        count += len(parts_of(merged))
    return count


def crossings(a, b):
    """Points where b crosses a inside a segment of a, not at a vertex."""
    vertices = {c for p in parts_of(a) for c in p.coords}
    both = a.intersection(b)
    return [p for p in parts_of(both) if p.geom_type == "Point" and p.coords[0] not in vertices]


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
    print("  int unionParts, unionRings;")
    print("};")
    print("")
    print("inline const OverlayCase kOverlayCases[] = {")
    for name, ta, tb in PAIRS:
        a, b = near_origin(wkt.loads(ta), wkt.loads(tb))
        union = a.union(b)
        print('    {"%s",\n     "%s",\n     "%s",\n     %r, %r, %r, %r, %r, %d, %d},' % (
            name, ta, tb, area(a.intersection(b)), area(union),
            area(a.difference(b)), area(b.difference(a)),
            area(a.symmetric_difference(b)), len(parts_of(union)),
            sum(1 + len(p.interiors) for p in parts_of(union))))
    print("};")
    print("")
    print("/* Lengths and path counts of the pieces of line overlays; -1 where the")
    print("   second shape is an area (only the line's own pieces are asked). */")
    print("struct LineOverlayCase {")
    print("  const char *name, *a, *b;")
    print("  double bothLength;")
    print("  int bothPaths, bothPoints;")
    print("  double aMinusBLength;")
    print("  int aMinusBPaths;")
    print("  double bMinusALength, unionLength, symmetricLength;")
    print("};")
    print("")
    print("inline const LineOverlayCase kLineOverlayCases[] = {")
    for name, ta, tb in LINE_PAIRS:
        a, b = wkt.loads(ta), wkt.loads(tb)
        both = a.intersection(b)
        lines_only = b.geom_type.endswith("LineString")
        points = len([p for p in parts_of(both) if p.geom_type == "Point"]) if lines_only else -1
        cuts = crossings(a, b) if lines_only else []
        print('    {"%s",\n     "%s",\n     "%s",\n     %r, %d, %d, %r, %d, %r, %r, %r},' % (
            name, ta, tb, length(both), paths(a, lambda p, o: p.intersection(o), b), points,
            length(a.difference(b)), paths(a, lambda p, o: p.difference(o), b, cuts),
            length(b.difference(a)) if lines_only else -1.0,
            length(a.union(b)) if lines_only else -1.0,
            length(a.symmetric_difference(b)) if lines_only else -1.0))
    print("};")
    print("")
    print("/* Points as sorted \"x y,x y\" lists; bMinusA and unionPoints only")
    print("   when B holds points too (nullptr otherwise). */")
    print("struct PointOverlayCase {")
    print("  const char *name, *a, *b, *both, *aMinusB, *bMinusA, *unionPoints;")
    print("};")
    print("")
    print("inline const PointOverlayCase kPointOverlayCases[] = {")
    for name, ta, tb in POINT_PAIRS:
        a, b = wkt.loads(ta), wkt.loads(tb)
        points = b.geom_type.endswith("Point")
        quoted = lambda g: '"%s"' % point_list(g) if points else "nullptr"
        print('    {"%s",\n     "%s",\n     "%s",\n     "%s", "%s", %s, %s},' % (
            name, ta, tb, point_list(a.intersection(b)), point_list(a.difference(b)),
            quoted(b.difference(a)), quoted(a.union(b))))
    print("};")
    print("")
    print("#endif")


main()
