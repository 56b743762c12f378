#!/usr/bin/python3
"""Writes relation_cases.h: relation matrices, predicates and intersections
of pairs of shapes, computed outside the project by GEOS through its Python
binding (Debian packages libgeos-c1v5 and python3-shapely).

Run it with the system interpreter after editing PAIRS:
    /usr/bin/python3 make_relation_cases.py > relation_cases.h
"""
import shapely
from shapely import geos, ops, wkt

SQUARE = "POLYGON((0 0,10 0,10 10,0 10,0 0))"
TWO_SQUARES = "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))"

# name, shape A, shape B (plane units; the tests read them on a 1e-6 grid).
PAIRS = [
    ("squares_sharing_half_an_edge", SQUARE, "POLYGON((10 5,20 5,20 15,10 15,10 5))"),
    ("line_through_opposite_corners", SQUARE, "LINESTRING(-5 -5,15 15)"),
    ("diagonal_of_the_square", SQUARE, "LINESTRING(0 0,10 10)"),
    ("point_at_the_last_vertex", "POINT(5 0)", "LINESTRING(0 0,5 0)"),
    ("point_at_the_first_vertex", "POINT(0 0)", "LINESTRING(0 0,5 0)"),
    ("point_at_a_multiline_part_end", "POINT(5 0)", "MULTILINESTRING((0 0,5 0),(10 0,15 0))"),
    ("point_at_the_last_part_end", "POINT(15 0)", "MULTILINESTRING((0 0,5 0),(10 0,15 0))"),
    ("closed_line_and_its_start", "LINESTRING(0 0,10 0,10 10,0 0)", "POINT(0 0)"),
    ("line_ending_where_it_passed", "LINESTRING(5 0,5 5,0 0,10 0)", "POINT(5 0)"),
    ("line_ending_where_it_passed_and_a_line", "LINESTRING(5 0,5 5,0 0,10 0)", "LINESTRING(5 0,5 -5)"),
    ("chord_between_boundary_vertices", "POLYGON((0 0,10 0,10 5,10 10,0 10,0 5,0 0))", "LINESTRING(-5 5,15 5)"),
    ("chord_ending_at_boundary_vertices", "POLYGON((0 0,10 0,10 5,10 10,0 10,0 5,0 0))", "LINESTRING(0 5,10 5)"),
    ("hole_inside_the_other_area", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POLYGON((2 2,18 2,18 18,2 18,2 2))"),
    ("line_through_touching_corners", TWO_SQUARES, "LINESTRING(5 15,15 5)"),
    ("area_through_touching_corners", TWO_SQUARES, "POLYGON((5 10,10 5,15 10,10 15,5 10))"),
    ("square_and_touching_squares", TWO_SQUARES, SQUARE),
    ("extra_vertex_on_an_edge", "POLYGON((0 0,5 0,10 0,10 10,0 10,0 5,0 0))", SQUARE),
    ("identical_with_a_hole", "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))"),
    ("point_where_two_parts_join", "MULTILINESTRING((0 0,5 0),(5 0,10 0))", "POINT(5 0)"),
    ("line_from_where_two_parts_join", "MULTILINESTRING((0 0,5 0),(5 0,10 0))", "LINESTRING(5 0,5 5)"),
    ("joined_parts_and_one_line", "MULTILINESTRING((0 0,5 0),(5 0,10 0))", "LINESTRING(0 0,10 0)"),
    ("hole_at_a_shell_vertex", "POLYGON((0 0,10 0,10 10,0 10,0 0),(10 0,6 2,8 4,10 0))", SQUARE),
    ("hole_at_the_first_vertex", "POLYGON((0 0,10 0,10 10,0 10,0 0),(0 0,2 4,4 2,0 0))", SQUARE),
    ("line_across_a_hole_at_the_first_vertex", "POLYGON((0 0,10 0,10 10,0 10,0 0),(0 0,2 4,4 2,0 0))",
     "LINESTRING(2 2,8 8)"),
    ("line_ending_on_the_boundary", SQUARE, "LINESTRING(-5 5,0 5)"),
    ("line_along_a_side", SQUARE, "LINESTRING(0 2,0 8)"),
    ("line_along_a_side_and_beyond", SQUARE, "LINESTRING(0 -2,0 8)"),
    ("line_in_and_out_through_a_vertex", SQUARE, "LINESTRING(5 5,10 10,15 5)"),
    ("point_on_an_edge", SQUARE, "POINT(10 5)"),
    ("points_in_on_and_out", SQUARE, "MULTIPOINT((5 5),(10 5),(20 5))"),
    ("island_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POLYGON((8 8,12 8,12 12,8 12,8 8))"),
    ("area_filling_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))"),
    ("line_across_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "LINESTRING(-5 10,25 10)"),
    ("line_inside_a_hole_ending_on_it", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "LINESTRING(5 10,15 10)"),
    ("line_along_a_hole_edge", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "LINESTRING(7 5,12 5)"),
    ("hole_touching_the_shell_and_a_line_into_it",
     "POLYGON((0 0,10 0,10 10,0 10,0 5,0 0),(0 5,5 2,5 8,0 5))", "LINESTRING(-5 5,3 5)"),
    ("hole_touching_the_shell_and_a_point_there",
     "POLYGON((0 0,10 0,10 10,0 10,0 5,0 0),(0 5,5 2,5 8,0 5))", "POINT(0 5)"),
    ("line_touching_a_corner_from_outside", SQUARE, "LINESTRING(5 15,10 10,15 15)"),
    ("line_inside_ending_on_the_boundary", SQUARE, "LINESTRING(5 5,10 5)"),
    ("line_inside_touching_the_boundary_midway", SQUARE, "LINESTRING(2 2,5 0,8 2)"),
    ("line_along_two_sides", SQUARE, "LINESTRING(0 5,0 0,5 0)"),
    ("line_along_the_whole_ring", SQUARE, "LINESTRING(0 0,10 0,10 10,0 10,0 0)"),
    ("line_along_a_side_then_outside", SQUARE, "LINESTRING(2 0,8 0,8 -5)"),
    ("lines_overlapping_collinearly", "LINESTRING(0 0,10 0)", "LINESTRING(5 0,15 0)"),
    ("lines_crossing", "LINESTRING(0 0,10 10)", "LINESTRING(0 10,10 0)"),
    ("lines_meeting_at_ends", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,10 10)"),
    ("line_ending_on_a_line", "LINESTRING(0 0,10 0)", "LINESTRING(5 0,5 10)"),
    ("line_and_its_reverse_with_an_extra_vertex", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,5 0,0 0)"),
    ("line_inside_a_longer_line", "LINESTRING(2 0,8 0)", "LINESTRING(0 0,10 0)"),
    ("line_doubling_back_and_its_turn", "LINESTRING(0 0,10 0,5 0)", "POINT(10 0)"),
    ("line_doubling_back_and_a_line", "LINESTRING(0 0,10 0,5 0)", "LINESTRING(0 0,10 0)"),
    ("self_crossing_line_and_its_crossing", "LINESTRING(0 0,10 10,10 0,0 10)", "POINT(5 5)"),
    ("ring_with_repeated_points", "POLYGON((0 0,10 0,10 0,10 10,0 10,0 10,0 0))", SQUARE),
    ("square_from_another_vertex_reversed", "POLYGON((10 10,10 0,0 0,0 10,10 10))", SQUARE),
    ("quarter_in_a_corner", SQUARE, "POLYGON((0 0,5 0,5 5,0 5,0 0))"),
    ("area_sharing_an_edge_outside", SQUARE, "POLYGON((10 0,20 0,20 10,10 10,10 0))"),
    ("area_overlapping_along_an_edge", SQUARE, "POLYGON((5 0,15 0,15 10,5 10,5 0))"),
    ("point_at_the_corner_of_touching_parts", TWO_SQUARES, "POINT(10 10)"),
    ("points_inside_both_parts", TWO_SQUARES, "MULTIPOINT((5 5),(15 15))"),
    ("points_on_a_line_end_and_inside", "LINESTRING(0 0,10 0)", "MULTIPOINT((0 0),(5 0))"),
    ("points_at_both_line_ends", "LINESTRING(0 0,10 0)", "MULTIPOINT((0 0),(10 0))"),
    ("nearly_parallel_lines_crossing_far_out", "LINESTRING(0 0,100000 1)",
     "LINESTRING(0 0.000001,100000 0.999999)"),
    ("nearly_parallel_lines_apart", "LINESTRING(0 0,100000 1)", "LINESTRING(0 0.000001,100000 1.000001)"),
    ("nearly_parallel_edge_and_line_at_large_coordinates",
     "POLYGON((100000 100000,200000 100001,200000 200000,100000 200000,100000 100000))",
     "LINESTRING(100000 99999.999999,200000 100000.999999)"),
    ("nearly_parallel_edge_and_line_inside",
     "POLYGON((100000 100000,200000 100001,200000 200000,100000 200000,100000 100000))",
     "LINESTRING(100000 100000.000001,200000 100001.000001)"),
    ("nearly_parallel_edge_and_line_crossing",
     "POLYGON((100000 100000,200000 100001,200000 200000,100000 200000,100000 100000))",
     "LINESTRING(100000 99999.999999,200000 100001.000001)"),
    ("multiline_parts_touching_and_an_area", "MULTILINESTRING((0 0,5 5),(5 5,10 0))",
     "POLYGON((0 5,10 5,10 10,0 10,0 5))"),
    ("point_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "POINT(10 10)"),
    ("point_on_a_hole_edge", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "POINT(10 5)"),
    ("point_at_a_hole_vertex", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "POINT(15 15)"),
    ("point_at_a_shell_vertex", SQUARE, "POINT(10 0)"),
    ("points_in_a_hole_on_its_edge_and_inside",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "MULTIPOINT((10 10),(5 10),(2 2))"),
    ("points_all_in_holes", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "MULTIPOINT((10 10),(12 12))"),
    ("points_on_the_boundary_only", SQUARE, "MULTIPOINT((0 0),(10 5),(5 10))"),
    ("points_on_a_line_vertex_and_outside", "LINESTRING(0 0,5 5,10 0)", "MULTIPOINT((5 5),(5 0))"),
    ("points_and_points_partly_shared", "MULTIPOINT((0 0),(1 1),(2 2))", "MULTIPOINT((1 1),(3 3))"),
    ("points_and_the_same_points", "MULTIPOINT((0 0),(1 1))", "MULTIPOINT((1 1),(0 0))"),
    ("point_in_an_island_in_a_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "POINT(10 10)"),
    ("point_between_an_island_and_its_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "POINT(6 10)"),
    ("island_in_a_hole_and_the_hole_filled",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))"),
    ("island_in_a_hole_and_a_line_across_all",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))",
     "LINESTRING(-5 10,25 10)"),
    ("parts_sharing_an_edge_and_a_square_over_the_edge",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 0,20 0,20 10,10 10,10 0)))",
     "POLYGON((5 2,15 2,15 8,5 8,5 2))"),
    ("parts_touching_at_a_vertex_and_their_union",
     TWO_SQUARES, "MULTIPOLYGON(((10 10,20 10,20 20,10 20,10 10)),((0 0,10 0,10 10,0 10,0 0)))"),
    ("parts_touching_at_a_vertex_and_one_of_them", TWO_SQUARES, "POLYGON((10 10,20 10,20 20,10 20,10 10))"),
    ("points_at_a_self_crossing_and_the_line_ends", "LINESTRING(0 0,10 10,10 0,0 10)",
     "MULTIPOINT((5 5),(0 0),(0 10))"),
    ("point_where_three_paths_end", "MULTILINESTRING((0 0,5 0),(5 0,10 0),(5 0,5 5))", "POINT(5 0)"),
    ("points_on_a_closed_line", "LINESTRING(0 0,10 0,10 10,0 0)", "MULTIPOINT((0 0),(10 5),(3 1))"),
    ("points_at_the_ends_of_joined_and_lone_paths", "MULTILINESTRING((0 0,5 0),(5 0,10 0),(20 0,30 0))",
     "MULTIPOINT((5 0),(20 0))"),
    ("hole_touching_the_shell_and_an_area_in_the_hole",
     "POLYGON((0 0,10 0,10 10,0 10,0 5,0 0),(0 5,5 2,5 8,0 5))", "POLYGON((1 5,4 4,4 6,1 5))"),
]

ORDER = [4, 3, 5, 1, 0, 2, 7, 6, 8]  # BB BI BE IB II IE EB EI EE from GEOS's II IB IE BI BB BE EI EB EE
CELL = {"F": -1, "0": 0, "1": 1, "2": 2}


def settled(g):
    """The library's verification merges the parts of a multipolygon that
    share an edge into one area: GEOS relates their union."""
    return ops.unary_union(g) if g.geom_type == "MultiPolygon" else g


def matrix(a, b):
    text = a.relate(b)
    return "{%s}" % ", ".join(str(CELL[text[i]]) for i in ORDER)


def predicates(a, b):
    flags = (a.touches(b), a.within(b), a.contains(b), a.crosses(b), a.overlaps(b), a.disjoint(b),
             a.equals(b))
    return "{%s}" % ", ".join("1" if f else "0" for f in flags)


def main():
    print("/* Relations of pairs of shapes, computed by GEOS %s (Debian"
          % geos.geos_version_string)
    print("   libgeos-c1v5 through python3-shapely %s) with" % shapely.__version__)
    print("   make_relation_cases.py beside this file. Do not edit by hand. */")
    print("#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_RELATION_CASES_H")
    print("#define GEOMETRY_SHAPE_TESTS_REFERENCE_RELATION_CASES_H")
    print("")
    print("/* Predicates in the order touch, within, contain, cross, overlap,")
    print("   disjoint, equal; matrix cells BB BI BE IB II IE EB EI EE. */")
    print("struct RelationCase {")
    print("  const char *name, *a, *b;")
    print("  int matrix[9];")
    print("  int forward[7], backward[7];")
    print("  int intersectionDimension;")
    print("  double intersectionArea;")
    print("};")
    print("")
    print("inline const RelationCase kRelationCases[] = {")
    for name, ta, tb in PAIRS:
        a, b = settled(wkt.loads(ta)), settled(wkt.loads(tb))
        both = a.intersection(b)
        dimension = -1 if both.is_empty else max(
            {"Point": 0, "MultiPoint": 0, "LineString": 1, "MultiLineString": 1, "Polygon": 2,
             "MultiPolygon": 2}.get(g.geom_type, -1) for g in getattr(both, "geoms", [both]))
        print('    {"%s",\n     "%s",\n     "%s",\n     %s, %s, %s, %d, %r},' % (
            name, ta, tb, matrix(a, b), predicates(a, b), predicates(b, a), dimension,
            round(both.area, 9)))
    print("};")
    print("")
    print("#endif")


main()
