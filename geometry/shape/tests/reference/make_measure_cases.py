#!/usr/bin/python3
"""Writes measure_cases.h: measures, convex hulls, distances and buffer
areas of shapes, computed outside the project by GEOS through its Python
binding (Debian packages libgeos-c1v5 and python3-shapely).

Run it with the system interpreter after editing SHAPES, PAIRS, BUFFERS or
FILTERS:
    /usr/bin/python3 make_measure_cases.py > measure_cases.h
"""
import math

import shapely
from shapely import geos, ops, wkt

SQUARE = "POLYGON((0 0,10 0,10 10,0 10,0 0))"

# name, shape (plane units; the tests read them on a 1e-6 grid).
SHAPES = [
    ("square_with_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))"),
    ("ring_with_repeated_points", "POLYGON((0 0,10 0,10 0,10 10,0 10,0 10,0 0))"),
    ("parts_touching_at_a_corner",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))"),
    ("hole_touching_the_shell_at_a_vertex", "POLYGON((0 0,10 0,10 10,0 10,0 0),(10 0,6 2,8 4,10 0))"),
    ("notch_on_the_middle_line", "POLYGON((5 0,10 0,10 10,0 10,0 5,5 5,5 0))"),
    ("corner_pointing_at_the_middle_line", "POLYGON((5 0,10 -5,10 20,0 20,0 10,9 5,5 0))"),
    ("u_with_the_middle_in_the_gap", "POLYGON((0 0,30 0,30 30,20 30,20 10,10 10,10 30,0 30,0 0))"),
    ("thin_sliver_at_large_coordinates",
     "POLYGON((100000 100000,200000 100001,200000 100001.000002,100000 100000.000001,100000 100000))"),
    ("hole_whose_bottom_is_on_the_middle_line",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(10 2,15 10,10 18,5 10,10 2))"),
    ("line_with_repeated_points", "LINESTRING(0 0,3 4,3 4,6 0)"),
    ("paths_touching_at_an_end", "MULTILINESTRING((0 0,10 0),(10 0,10 10))"),
    ("line_doubling_back", "LINESTRING(0 0,10 0,5 0)"),
    ("collinear_points", "MULTIPOINT((0 0),(5 5),(10 10))"),
    ("points_around_a_square", "MULTIPOINT((0 0),(10 0),(10 10),(0 10),(5 5),(5 0))"),
]

# name, shape A, shape B: distance with areas filled and between their rings.
PAIRS = [
    ("point_and_point", "POINT(0 0)", "POINT(3 4)"),
    ("point_and_segment_middle", "POINT(5 5)", "LINESTRING(0 0,10 0)"),
    ("point_beyond_a_segment_end", "POINT(13 4)", "LINESTRING(0 0,10 0)"),
    ("crossing_lines", "LINESTRING(0 0,10 10)", "LINESTRING(0 10,10 0)"),
    ("point_inside_a_square", SQUARE, "POINT(3 5)"),
    ("point_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "POINT(10 11)"),
    ("island_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POLYGON((8 8,12 8,12 12,8 12,8 8))"),
    ("line_inside_a_square", SQUARE, "LINESTRING(2 3,8 4)"),
    ("squares_apart_diagonally", SQUARE, "POLYGON((13 14,20 14,20 20,13 20,13 14))"),
    ("nearly_parallel_lines", "LINESTRING(0 0,100000 1)", "LINESTRING(0 0.000003,100000 1.000001)"),
    ("parts_touching_and_a_point", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POINT(15 5)"),
    ("multipoints_nearest_pair", "MULTIPOINT((0 0),(20 0),(40 0))", "MULTIPOINT((23 4),(-10 -10),(60 9))"),
    ("multilines_nearest_part_last", "MULTILINESTRING((0 0,1 0),(50 50,60 50))",
     "MULTILINESTRING((100 100,110 100),(55 53,70 60))"),
    ("multipolygons_apart", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTIPOLYGON(((-20 20,-10 20,-10 30,-20 30,-20 20)),((43 0,50 0,50 10,43 10,43 0)))"),
    ("part_inside_the_other_shapes_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((50 50,60 50,60 60,50 60,50 50)))",
     "MULTIPOLYGON(((9 9,11 9,11 11,9 11,9 9)),((100 100,110 100,110 110,100 110,100 100)))"),
    ("multipoint_with_a_point_inside_a_part",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTIPOINT((35 4),(-3 -4))"),
    ("multiline_crossing_a_part", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTILINESTRING((100 0,100 10),(35 -5,35 15))"),
    ("island_in_a_hole_and_points_in_the_gap",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "MULTIPOINT((6 10),(13 13))"),
]

# name, shape, distance: the area of the buffer, and how far the buffer's
# arcs, cut from a circle of 96 sides, may move it.
BUFFERS = [
    ("point", "POINT(0 0)", 10),
    ("segment", "LINESTRING(0 0,100 0)", 10),
    ("right_angle", "LINESTRING(0 0,100 0,100 100)", 10),
    ("spike_back", "LINESTRING(0 0,100 0,50 0)", 10),
    ("u_turn_narrower_than_the_buffer", "LINESTRING(0 0,100 0,100 5,0 5)", 10),
    ("square_grown", SQUARE, 2),
    ("square_shrunk", SQUARE, -2),
    ("square_with_a_hole_grown", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", 2),
    ("hole_closed_by_the_buffer", "POLYGON((0 0,20 0,20 20,0 20,0 0),(8 8,12 8,12 12,8 12,8 8))", 3),
    ("parts_touching_at_a_corner",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", 1),
    ("two_points", "MULTIPOINT((0 0),(15 0))", 10),
    ("line_folding_back_narrower_than_the_buffer", "LINESTRING(0 5,0 2,1 8)", 0.5),
    ("line_turning_sharply_twice_narrower_than_the_buffer", "LINESTRING(5 4,6 6,0 7,7 2,1 1)", 3),
    ("line_crossing_itself", "LINESTRING(7 3,2 6,5 3,8 7,8 1)", 0.5),
    ("parts_whose_buffers_touch_at_a_point", "MULTILINESTRING((4 1,2 1),(5 6,3 2))", 0.5),
    ("crossing_parts", "MULTILINESTRING((2 4,7 3,5 2,3 2),(1 5,1 1))", 1),
    ("dumbbell_shrunk_into_two_parts",
     "POLYGON((0 0,10 0,10 4,20 4,20 0,30 0,30 10,20 10,20 6,10 6,10 10,0 10,0 0))", -1.5),
    ("hole_grown_over_by_shrinking", "POLYGON((0 0,20 0,20 20,0 20,0 0),(9 9,11 9,11 11,9 11,9 9))", -2),
    ("touching_parts_shrunk", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", -1),
    ("square_shrunk_to_nothing", SQUARE, -6),
    ("closed_line", "LINESTRING(0 0,10 0,10 10,0 10,0 0)", 1),
    ("closed_line_filling_its_inside", "LINESTRING(0 0,10 0,10 10,0 10,0 0)", 6),
    ("overlapping_circles", "MULTIPOINT((0 0),(5 0),(2 4))", 4),
    ("island_in_a_hole_grown",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))", 1),
    ("island_in_a_hole_grown_into_the_shell",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))", 2),
    ("star_shrunk", "POLYGON((0 10,8 8,10 0,12 8,20 10,12 12,10 20,8 12,0 10))", -0.5),
    ("tiny_distance", "LINESTRING(0 0,100 0,100 100)", 0.001),
    ("zigzag_line", "LINESTRING(0 0,1 5,2 0,3 5,4 0,5 5)", 0.7),
]

# name, shape, tolerance (plane units): shapes thinned to within the
# tolerance of themselves, and the rings GEOS keeps when it keeps topology.
FILTERS = [
    ("start_point_beside_a_bulge", "POLYGON((10.8 5,11.2 7.5,10 10,0 10,0 0,10 0,10.8 5))", 1),
    ("ring_with_a_hole", "POLYGON((0 0,5 0.3,10 0,10.2 5,10 10,5 9.7,0 10,0.3 5,0 0),"
     "(3 3,3 7,5 7.4,7 7,7 3,5 3.3,3 3))", 0.5),
    ("zigzag_line", "LINESTRING(0 0,1 0.2,2 -0.2,3 0.3,4 -0.1,5 4,6 0.1,7 -0.3,8 0)", 0.5),
    ("nearly_straight_ring_start", "POLYGON((5 0.1,10 0,10 10,0 10,0 0,5 0.1))", 0.2),
]

# name, line, first measure, measure per plane unit, measures to find
# along, (from, to) ranges to find between: the line's measures grow with
# the length walked, so GEOS's interpolation at the matching length and its
# substring between two lengths give the points and pieces.
MEASURED = [
    ("bent_line", "LINESTRING(0 0,3 4,3 10,-5 16)", 0, 1,
     [0, 2.5, 5, 7, 21, 12.5], [(2.5, 8), (5, 11), (0, 21), (1, 20.5)]),
    ("measures_twice_the_length_from_100", "LINESTRING(10 10,13 14,13 20)", 100, 2,
     [100, 105, 110, 111.5, 122], [(101, 121), (110, 122)]),
    ("diagonal_of_irrational_length", "LINESTRING(0 0,1 1,2 3)", 0, 1,
     [1, 2.5], [(0.5, 3)]),
]


def measured_text(text, first, rate):
    """The line as text with measures first + rate x length walked."""
    line = wkt.loads(text)
    walked, points = 0.0, []
    for i, (x, y) in enumerate(line.coords):
        if i > 0:
            px, py = line.coords[i - 1]
            walked += math.hypot(x - px, y - py)
        points.append("%r %r %r" % (x, y, round(first + rate * walked, 6)))
    return "LINESTRING M (%s)" % ",".join(points)


# Buffers whose exact form encloses a hole that touches the outer ring at
# one point: GEOS's arcs, whose vertices miss the point, leave a notch open
# instead, while the library's arcs keep the vertex. Parts and rings of the
# exact buffer.
EXACT_BUFFER_RINGS = {
    # The start cap reaches x = 7.5 at (7.5 3), where the last segment's
    # side runs.
    "line_crossing_itself": (1, 2),
}


def rings(g):
    """Rings in place of areas, for distances between boundaries."""
    return g.boundary if g.geom_type in ("Polygon", "MultiPolygon") else g


def near_origin(g):
    """The shape moved to its envelope's lowest corner and put back on the
    grid of the tests, where GEOS's doubles measure areas of large
    coordinates without loss."""
    x, y = round(g.bounds[0], 6), round(g.bounds[1], 6)
    return ops.transform(lambda a, b: (round(a - x, 6), round(b - y, 6)), g)


def hull(g):
    h = g.convex_hull
    if h.geom_type != "Polygon":
        return 0.0, 0
    return h.area, len(h.exterior.coords) - 1


def main():
    print("/* Measures, convex hulls, distances and buffer areas computed by GEOS %s"
          % geos.geos_version_string)
    print("   (Debian libgeos-c1v5 through python3-shapely %s) with" % shapely.__version__)
    print("   make_measure_cases.py beside this file. Do not edit by hand. */")
    print("#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_MEASURE_CASES_H")
    print("#define GEOMETRY_SHAPE_TESTS_REFERENCE_MEASURE_CASES_H")
    print("")
    print("/* Envelope as minimum x, minimum y, maximum x, maximum y; the hull's")
    print("   vertices without the closing one, 0 for a hull of no area (points in")
    print("   a row). */")
    print("struct MeasureCase {")
    print("  const char *name, *shape;")
    print("  double area, length, envelope[4], hullArea;")
    print("  int hullVertices;")
    print("};")
    print("")
    print("inline const MeasureCase kMeasureCases[] = {")
    for name, text in SHAPES:
        g = wkt.loads(text)
        area, vertices = hull(near_origin(g))
        print('    {"%s",\n     "%s",\n     %r, %r, {%r, %r, %r, %r}, %r, %d},' % (
            (name, text, round(near_origin(g).area, 9), round(g.length, 9)) + g.bounds
            + (round(area, 9), vertices)))
    print("};")
    print("")
    print("struct DistanceCase {")
    print("  const char *name, *a, *b;")
    print("  double filled, rings;")
    print("};")
    print("")
    print("inline const DistanceCase kDistanceCases[] = {")
    for name, ta, tb in PAIRS:
        a, b = wkt.loads(ta), wkt.loads(tb)
        print('    {"%s",\n     "%s",\n     "%s",\n     %r, %r},' % (
            name, ta, tb, round(a.distance(b), 9), round(rings(a).distance(rings(b)), 9)))
    print("};")
    print("")
    print("/* The buffer's area from arcs of 4096 sides, the most that arcs of 96")
    print("   sides may change it (the buffer's perimeter times the sagitta), and")
    print("   its parts and rings. */")
    print("struct BufferCase {")
    print("  const char *name, *shape;")
    print("  double distance, area, tolerance;")
    print("  int parts, rings;")
    print("};")
    print("")
    print("inline const BufferCase kBufferCases[] = {")
    for name, text, d in BUFFERS:
        g = wkt.loads(text)
        fine = g.buffer(d, 1024)
        sagitta = abs(d) * (1 - math.cos(math.pi / 96))
        polygons = [p for p in getattr(fine, "geoms", [fine]) if not p.is_empty]
        parts, count = EXACT_BUFFER_RINGS.get(
            name, (len(polygons), sum(1 + len(p.interiors) for p in polygons)))
        print('    {"%s",\n     "%s",\n     %r, %r, %r, %d, %d},' % (
            name, text, float(d), round(fine.area, 6), round(fine.length * sagitta + 1e-3, 6),
            parts, count))
    print("};")
    print("")
    print("struct FilterCase {")
    print("  const char *name, *shape;")
    print("  double tolerance;")
    print("  int rings;")
    print("};")
    print("")
    print("inline const FilterCase kFilterCases[] = {")
    for name, text, tolerance in FILTERS:
        g = wkt.loads(text).simplify(tolerance, preserve_topology=True)
        count = sum(1 + len(p.interiors) for p in getattr(g, "geoms", [g])) \
            if g.geom_type.endswith("Polygon") else len(getattr(g, "geoms", [g]))
        print('    {"%s",\n     "%s",\n     %r, %d},' % (name, text, float(tolerance), count))
    print("};")
    print("")
    print("/* Points found along a line at a measure and pieces found between two")
    print("   measures: the point, and the piece's length and ends. */")
    print("struct AlongCase {")
    print("  const char *name, *shape;")
    print("  double measure, x, y;")
    print("};")
    print("")
    print("struct BetweenCase {")
    print("  const char *name, *shape;")
    print("  double from, to, length, start[2], end[2];")
    print("};")
    print("")
    along, between = [], []
    for name, text, first, rate, measures, ranges in MEASURED:
        line, shape = wkt.loads(text), measured_text(text, first, rate)
        for m in measures:
            p = line.interpolate((m - first) / rate)
            along.append('    {"%s",\n     "%s",\n     %r, %r, %r},' % (
                name, shape, float(m), round(p.x, 9), round(p.y, 9)))
        for a, b in ranges:
            piece = ops.substring(line, (a - first) / rate, (b - first) / rate)
            c = piece.coords
            between.append('    {"%s",\n     "%s",\n     %r, %r, %r, {%r, %r}, {%r, %r}},' % (
                name, shape, float(a), float(b), round(piece.length, 9), round(c[0][0], 9),
                round(c[0][1], 9), round(c[-1][0], 9), round(c[-1][1], 9)))
    print("inline const AlongCase kAlongCases[] = {")
    print("\n".join(along))
    print("};")
    print("")
    print("inline const BetweenCase kBetweenCases[] = {")
    print("\n".join(between))
    print("};")
    print("")
    print("#endif")


main()
