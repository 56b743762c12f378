/* Reference areas of set operations, computed by GEOS 3.11.1-CAPI-1.17.1 (Debian
   libgeos-c1v5 through python3-shapely 1.8.5) with
   make_overlay_cases.py beside this file. Do not edit by hand. */
#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_OVERLAY_CASES_H
#define GEOMETRY_SHAPE_TESTS_REFERENCE_OVERLAY_CASES_H

struct OverlayCase {
  const char *name, *a, *b;
  double intersection, unionArea, aMinusB, bMinusA, symmetric;
  int unionParts, unionRings;
};

inline const OverlayCase kOverlayCases[] = {
    {"hole_against_square", "POLYGON((0 0,10 0,10 10,0 10,0 0),(4 4,4 6,6 6,6 4,4 4))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))", 24.0, 172.0, 72.0, 76.0, 148.0, 1, 2},
    {"hole_through_first_vertex",
     "POLYGON((10 10,20 10,20 20,10 20,10 10),(10 10,12 15,15 12,10 10))",
     "POLYGON((15 15,25 15,25 25,15 25,15 15))", 25.0, 164.5, 64.5, 75.0, 139.5, 1, 2},
    {"shared_half_edge", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 5,20 5,20 15,10 15,10 5))", 0.0, 200.0, 100.0, 100.0, 200.0, 1, 1},
    {"collinear_overlap", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((5 -5,15 -5,15 0,5 0,5 -5))", 0.0, 150.0, 100.0, 50.0, 150.0, 1, 1},
    {"crossing_squares", "POLYGON((0 0,10 0,10 10,0 10,0 0))", "POLYGON((5 5,15 5,15 15,5 15,5 5))",
     25.0, 175.0, 75.0, 75.0, 150.0, 1, 1},
    {"island_in_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 "
     "8)))",
     "POLYGON((10 -5,25 -5,25 10,10 10,10 -5))", 79.0, 462.0, 237.0, 146.0, 383.0, 1, 2},
    {"corner_touch", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 10,20 10,20 20,10 20,10 10))", 0.0, 200.0, 100.0, 100.0, 200.0, 2, 2},
    {"three_holes_touching_and_a_corner_triangle",
     "POLYGON((0 0,40 0,40 30,0 30,0 0),(5 5,10 15,15 5,5 5),(15 5,20 15,25 5,15 5),(25 5,30 15,35 "
     "5,25 5))",
     "POLYGON((15 5,17 5,16 7,15 5))", 0.0, 1052.0, 1050.0, 2.0, 1052.0, 1, 4},
    {"parts_touching_at_a_vertex_and_a_rectangle",
     "MULTIPOLYGON(((0 0,40 0,40 30,0 30,0 0)),((40 30,80 30,80 70,40 70,40 30)))",
     "POLYGON((20 10,60 10,60 50,20 50,20 10))", 800.0, 3600.0, 2000.0, 800.0, 2800.0, 1, 1},
    {"parts_with_holes_touching_at_a_vertex",
     "MULTIPOLYGON(((0 0,40 0,40 30,0 30,0 0),(10 10,20 10,20 20,10 20,10 10)),((40 30,80 30,80 "
     "70,40 70,40 30),(50 40,60 40,60 50,50 50,50 40)))",
     "POLYGON((5 5,70 5,70 60,5 60,5 5))", 1575.0, 4600.0, 1025.0, 2000.0, 3025.0, 1, 1},
    {"parts_and_holes_meeting_at_one_vertex",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(20 20,15 10,10 15,20 20)),((20 20,40 20,40 40,20 "
     "40,20 20),(20 20,25 30,30 25,20 20)),((20 20,0 40,0 30,20 20)))",
     "POLYGON((5 5,30 5,30 30,5 30,5 5))", 293.75, 1156.25, 531.25, 331.25, 862.5, 1, 1},
    {"same_square", "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))", 96.0, 96.0, 0.0, 0.0, 0.0, 1, 2},
    {"spike_on_an_edge", "POLYGON((0 0,10 0,10 5,15 5,10 5,10 10,0 10,0 0))",
     "POLYGON((5 0,20 0,20 10,5 10,5 0))", 50.0, 200.0, 50.0, 100.0, 150.0, 1, 1},
    {"ring_with_repeated_points", "POLYGON((0 0,10 0,10 0,10 10,0 10,0 10,0 0))",
     "POLYGON((5 -5,15 -5,15 5,5 5,5 -5))", 25.0, 175.0, 75.0, 75.0, 150.0, 1, 1},
    {"hole_touching_the_shell_and_a_bar_through_the_touch",
     "POLYGON((0 0,10 0,10 10,0 10,0 5,0 0),(0 5,6 2,6 8,0 5))",
     "POLYGON((-5 4,3 4,3 6,-5 6,-5 4))", 2.0, 96.0, 80.0, 14.0, 94.0, 1, 2},
    {"disjoint_squares", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((20 0,30 0,30 10,20 10,20 0))", 0.0, 200.0, 100.0, 100.0, 200.0, 2, 2},
    {"same_square_from_another_vertex_reversed", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 10,10 0,0 0,0 10,10 10))", 100.0, 100.0, 0.0, 0.0, 0.0, 1, 1},
    {"quarter_in_a_corner", "POLYGON((0 0,10 0,10 10,0 10,0 0))", "POLYGON((0 0,5 0,5 5,0 5,0 0))",
     25.0, 100.0, 75.0, 0.0, 75.0, 1, 1},
    {"triangle_with_a_vertex_on_the_other_edge", "POLYGON((0 0,10 0,5 5,0 0))",
     "POLYGON((5 0,10 -5,15 0,10 5,5 0))", 6.25, 68.75, 18.75, 43.75, 62.5, 1, 1},
    {"nearly_parallel_edges_at_large_coordinates",
     "POLYGON((100000 100000,200000 100001,200000 100010,100000 100010,100000 100000))",
     "POLYGON((100000 99999.999999,200000 100001.000001,200000 99990,100000 99990,100000 "
     "99999.999999))",
     0.025, 1999999.975, 949999.975, 1049999.975, 1999999.95, 1, 1},
    {"touching_parts_and_a_square_over_the_touch",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((5 5,15 5,15 15,5 15,5 5))", 50.0, 250.0, 150.0, 50.0, 200.0, 1, 1},
    {"square_covering_touching_parts",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((-1 -1,21 -1,21 21,-1 21,-1 -1))", 200.0, 484.0, 0.0, 284.0, 284.0, 1, 1},
    {"squares_sharing_a_whole_edge", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((10 0,20 0,20 10,10 10,10 0))", 0.0, 200.0, 100.0, 100.0, 200.0, 1, 1},
    {"touching_parts_and_a_square_sharing_edges_with_both",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "POLYGON((10 0,20 0,20 10,10 10,10 0))", 0.0, 300.0, 200.0, 100.0, 300.0, 1, 1},
    {"c_shape_closed_into_a_hole", "POLYGON((0 0,30 0,30 10,10 10,10 20,30 20,30 30,0 30,0 0))",
     "POLYGON((30 0,40 0,40 30,30 30,30 0))", 0.0, 1000.0, 700.0, 300.0, 1000.0, 1, 2},
    {"c_shape_closed_by_a_notched_bar",
     "POLYGON((0 0,30 0,30 10,10 10,10 20,20 20,20 30,0 30,0 0))",
     "POLYGON((30 0,40 0,40 30,20 30,20 20,30 10,30 0))", 0.0, 1050.0, 600.0, 450.0, 1050.0, 1, 2},
};

/* Lengths and path counts of the pieces of line overlays; -1 where the
   second shape is an area (only the line's own pieces are asked). */
struct LineOverlayCase {
  const char *name, *a, *b;
  double bothLength;
  int bothPaths, bothPoints;
  double aMinusBLength;
  int aMinusBPaths;
  double bMinusALength, unionLength, symmetricLength;
};

inline const LineOverlayCase kLineOverlayCases[] = {
    {"line_across_a_hole", "LINESTRING(-5 10,25 10)",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", 10.0, 2, -1, 20.0, 3, -1.0,
     -1.0, -1.0},
    {"line_along_a_side_then_inside", "LINESTRING(-5 0,5 0,5 5)",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))", 10.0, 1, -1, 5.0, 1, -1.0, -1.0, -1.0},
    {"line_through_touching_corners", "LINESTRING(5 15,15 5)",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", 0.0, 0, -1,
     14.142135624, 1, -1.0, -1.0, -1.0},
    {"line_touching_a_corner_from_outside", "LINESTRING(5 15,10 10,15 15)",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))", 0.0, 0, -1, 14.142135624, 1, -1.0, -1.0, -1.0},
    {"line_zigzag_through_corners", "LINESTRING(-5 5,0 10,5 5,10 10,15 5)",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))", 14.142135624, 1, -1, 14.142135624, 2, -1.0, -1.0, -1.0},
    {"line_with_a_repeated_point_inside", "LINESTRING(-2 2,5 5,5 5,12 2)",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))", 10.879675866, 1, -1, 4.351870346, 2, -1.0, -1.0, -1.0},
    {"touching_paths_across_a_square", "MULTILINESTRING((-5 5,5 5),(5 5,15 5))",
     "POLYGON((0 0,10 0,10 10,0 10,0 0))", 10.0, 2, -1, 10.0, 2, -1.0, -1.0, -1.0},
    {"line_inside_a_hole", "LINESTRING(7 7,13 13)",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", 0.0, 0, -1, 8.485281374, 1,
     -1.0, -1.0, -1.0},
    {"line_along_a_hole_edge", "LINESTRING(0 5,10 5)",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", 10.0, 1, -1, 0.0, 0, -1.0,
     -1.0, -1.0},
    {"line_nearly_along_an_edge_at_large_coordinates",
     "LINESTRING(100000 99999.999999,200000 100001.000001)",
     "POLYGON((100000 100000,200000 100001,200000 200000,100000 200000,100000 100000))",
     50000.0000025, 1, -1, 50000.0000025, 1, -1.0, -1.0, -1.0},
    {"lines_overlapping_collinearly", "LINESTRING(0 0,10 0)", "LINESTRING(5 0,15 0)", 5.0, 1, 0,
     5.0, 1, 5.0, 15.0, 10.0},
    {"lines_crossing", "LINESTRING(0 0,10 10)", "LINESTRING(0 10,10 0)", 0.0, 0, 1, 14.142135624, 2,
     14.142135624, 28.284271247, 28.284271247},
    {"lines_meeting_at_ends", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,10 10)", 0.0, 0, 1, 10.0, 1,
     10.0, 20.0, 20.0},
    {"line_and_its_reverse", "LINESTRING(0 0,10 0)", "LINESTRING(10 0,5 0,0 0)", 10.0, 1, 0, 0.0, 0,
     0.0, 10.0, 0.0},
    {"line_inside_a_longer_line", "LINESTRING(2 0,8 0)", "LINESTRING(0 0,10 0)", 6.0, 1, 0, 0.0, 0,
     4.0, 10.0, 4.0},
    {"nearly_parallel_lines_crossing_far_out", "LINESTRING(0 0,100000 1)",
     "LINESTRING(0 0.000001,100000 0.999999)", 0.0, 0, 1, 100000.000005, 2, 100000.000005,
     200000.00001, 200000.00001},
    {"line_overlapping_and_crossing", "LINESTRING(0 0,10 0,10 10)", "LINESTRING(5 0,15 0,15 5,5 5)",
     5.0, 1, 1, 15.0, 3, 20.0, 40.0, 35.0},
    {"simple_line_nearly_doubling_back_through_an_area",
     "LINESTRING(100000 99999.999999,100000 150000,150000 300000,100000 150000.000001)",
     "POLYGON((250000 99999.999998,200000 100000.000002,100000 150000.000002,100000 "
     "199999.999998,300000 150000.000002,250000 99999.999998))",
     97300.851075135, 2, -1, 268926.914941755, 3, -1.0, -1.0, -1.0},
    {"simple_line_turning_back_on_a_thin_area",
     "LINESTRING(100000 200000.000002,100000 100000.000001,150000 300000,150000 150000.000002)",
     "POLYGON((150000 299999.999999,200000 299999.999999,200000 300000.000001,150000 "
     "300000.000001,150000 299999.999999))",
     1e-06, 1, -1, 456155.281277913, 2, -1.0, -1.0, -1.0},
    {"line_leaving_an_area_from_beside_its_corner",
     "LINESTRING(150000 100000.000002,200000 149999.999999)",
     "POLYGON((150000 100000,100000 250000,150000 249999.999998,150000 100000))", 0.0, 0, -1,
     70710.678116533, 1, -1.0, -1.0, -1.0},
};

/* Points as sorted "x y,x y" lists; bMinusA and unionPoints only
   when B holds points too (nullptr otherwise). */
struct PointOverlayCase {
  const char *name, *a, *b, *both, *aMinusB, *bMinusA, *unionPoints;
};

inline const PointOverlayCase kPointOverlayCases[] = {
    {"points_inside_on_the_edge_in_the_hole_and_outside",
     "MULTIPOINT((2 2),(10 0),(10 10),(0 5),(25 5),(12 12))",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "0 5,2 2,10 0",
     "10 10,12 12,25 5", nullptr, nullptr},
    {"point_at_a_hole_vertex", "POINT(15 5)",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "15 5", "", nullptr, nullptr},
    {"point_in_a_hole", "POINT(7 7)",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))", "", "7 7", nullptr, nullptr},
    {"points_in_an_island_its_hole_and_the_shell", "MULTIPOINT((10 10),(6 6),(2 2),(12 12))",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 "
     "8)))",
     "2 2,10 10,12 12", "6 6", nullptr, nullptr},
    {"points_on_touching_parts", "MULTIPOINT((10 10),(5 5),(10 15),(15 5))",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     "5 5,10 10,10 15", "15 5", nullptr, nullptr},
    {"points_on_a_line_vertices_ends_and_beside",
     "MULTIPOINT((0 0),(5 5),(7 3),(8 2),(10 0),(11 0))", "LINESTRING(0 0,5 5,10 0)",
     "0 0,5 5,7 3,8 2,10 0", "11 0", nullptr, nullptr},
    {"points_on_a_multiline_join", "MULTIPOINT((5 0),(2 0),(5 1))",
     "MULTILINESTRING((0 0,5 0),(5 0,10 0))", "2 0,5 0", "5 1", nullptr, nullptr},
    {"points_and_points", "MULTIPOINT((0 0),(1 1),(2 2))", "MULTIPOINT((1 1),(3 3),(2 2))",
     "1 1,2 2", "0 0", "3 3", "0 0,1 1,2 2,3 3"},
    {"point_and_the_same_point", "POINT(4 4)", "POINT(4 4)", "4 4", "", "", "4 4"},
};

#endif
