/* Measures, convex hulls, distances and buffer areas computed by GEOS 3.11.1-CAPI-1.17.1
   (Debian libgeos-c1v5 through python3-shapely 1.8.5) with
   make_measure_cases.py beside this file. Do not edit by hand. */
#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_MEASURE_CASES_H
#define GEOMETRY_SHAPE_TESTS_REFERENCE_MEASURE_CASES_H

/* Envelope as minimum x, minimum y, maximum x, maximum y; the hull's
   vertices without the closing one, 0 for a hull of no area (points in
   a row). */
struct MeasureCase {
  const char *name, *shape;
  double area, length, envelope[4], hullArea;
  int hullVertices;
};

inline const MeasureCase kMeasureCases[] = {
    {"square_with_a_hole",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     300.0,
     120.0,
     {0.0, 0.0, 20.0, 20.0},
     400.0,
     4},
    {"ring_with_repeated_points",
     "POLYGON((0 0,10 0,10 0,10 10,0 10,0 10,0 0))",
     100.0,
     40.0,
     {0.0, 0.0, 10.0, 10.0},
     100.0,
     4},
    {"parts_touching_at_a_corner",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))",
     200.0,
     80.0,
     {0.0, 0.0, 20.0, 20.0},
     300.0,
     6},
    {"hole_touching_the_shell_at_a_vertex",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(10 0,6 2,8 4,10 0))",
     94.0,
     51.772699035,
     {0.0, 0.0, 10.0, 10.0},
     100.0,
     4},
    {"notch_on_the_middle_line",
     "POLYGON((5 0,10 0,10 10,0 10,0 5,5 5,5 0))",
     75.0,
     40.0,
     {0.0, 0.0, 10.0, 10.0},
     87.5,
     5},
    {"corner_pointing_at_the_middle_line",
     "POLYGON((5 0,10 -5,10 20,0 20,0 10,9 5,5 0))",
     155.0,
     68.76982219,
     {0.0, -5.0, 10.0, 20.0},
     187.5,
     5},
    {"u_with_the_middle_in_the_gap",
     "POLYGON((0 0,30 0,30 30,20 30,20 10,10 10,10 30,0 30,0 0))",
     700.0,
     160.0,
     {0.0, 0.0, 30.0, 30.0},
     900.0,
     4},
    {"thin_sliver_at_large_coordinates",
     "POLYGON((100000 100000,200000 100001,200000 100001.000002,100000 100000.000001,100000 "
     "100000))",
     0.15,
     200000.000013,
     {100000.0, 100000.0, 200000.0, 100001.000002},
     0.15,
     4},
    {"hole_whose_bottom_is_on_the_middle_line",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(10 2,15 10,10 18,5 10,10 2))",
     320.0,
     117.735924528,
     {0.0, 0.0, 20.0, 20.0},
     400.0,
     4},
    {"line_with_repeated_points",
     "LINESTRING(0 0,3 4,3 4,6 0)",
     0.0,
     10.0,
     {0.0, 0.0, 6.0, 4.0},
     12.0,
     3},
    {"paths_touching_at_an_end",
     "MULTILINESTRING((0 0,10 0),(10 0,10 10))",
     0.0,
     20.0,
     {0.0, 0.0, 10.0, 10.0},
     50.0,
     3},
    {"line_doubling_back", "LINESTRING(0 0,10 0,5 0)", 0.0, 15.0, {0.0, 0.0, 10.0, 0.0}, 0.0, 0},
    {"collinear_points",
     "MULTIPOINT((0 0),(5 5),(10 10))",
     0.0,
     0.0,
     {0.0, 0.0, 10.0, 10.0},
     0.0,
     0},
    {"points_around_a_square",
     "MULTIPOINT((0 0),(10 0),(10 10),(0 10),(5 5),(5 0))",
     0.0,
     0.0,
     {0.0, 0.0, 10.0, 10.0},
     100.0,
     4},
};

struct DistanceCase {
  const char *name, *a, *b;
  double filled, rings;
};

inline const DistanceCase kDistanceCases[] = {
    {"point_and_point", "POINT(0 0)", "POINT(3 4)", 5.0, 5.0},
    {"point_and_segment_middle", "POINT(5 5)", "LINESTRING(0 0,10 0)", 5.0, 5.0},
    {"point_beyond_a_segment_end", "POINT(13 4)", "LINESTRING(0 0,10 0)", 5.0, 5.0},
    {"crossing_lines", "LINESTRING(0 0,10 10)", "LINESTRING(0 10,10 0)", 0.0, 0.0},
    {"point_inside_a_square", "POLYGON((0 0,10 0,10 10,0 10,0 0))", "POINT(3 5)", 0.0, 3.0},
    {"point_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POINT(10 11)", 4.0, 4.0},
    {"island_in_a_hole", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     "POLYGON((8 8,12 8,12 12,8 12,8 8))", 3.0, 3.0},
    {"line_inside_a_square", "POLYGON((0 0,10 0,10 10,0 10,0 0))", "LINESTRING(2 3,8 4)", 0.0, 2.0},
    {"squares_apart_diagonally", "POLYGON((0 0,10 0,10 10,0 10,0 0))",
     "POLYGON((13 14,20 14,20 20,13 20,13 14))", 5.0, 5.0},
    {"nearly_parallel_lines", "LINESTRING(0 0,100000 1)", "LINESTRING(0 0.000003,100000 1.000001)",
     1e-06, 1e-06},
    {"parts_touching_and_a_point",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", "POINT(15 5)",
     5.0, 5.0},
    {"multipoints_nearest_pair", "MULTIPOINT((0 0),(20 0),(40 0))",
     "MULTIPOINT((23 4),(-10 -10),(60 9))", 5.0, 5.0},
    {"multilines_nearest_part_last", "MULTILINESTRING((0 0,1 0),(50 50,60 50))",
     "MULTILINESTRING((100 100,110 100),(55 53,70 60))", 3.0, 3.0},
    {"multipolygons_apart",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTIPOLYGON(((-20 20,-10 20,-10 30,-20 30,-20 20)),((43 0,50 0,50 10,43 10,43 0)))", 3.0,
     3.0},
    {"part_inside_the_other_shapes_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((50 50,60 50,60 60,50 "
     "60,50 50)))",
     "MULTIPOLYGON(((9 9,11 9,11 11,9 11,9 9)),((100 100,110 100,110 110,100 110,100 100)))", 4.0,
     4.0},
    {"multipoint_with_a_point_inside_a_part",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTIPOINT((35 4),(-3 -4))", 0.0, 4.0},
    {"multiline_crossing_a_part",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((30 0,40 0,40 10,30 10,30 0)))",
     "MULTILINESTRING((100 0,100 10),(35 -5,35 15))", 0.0, 0.0},
    {"island_in_a_hole_and_points_in_the_gap",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 "
     "8)))",
     "MULTIPOINT((6 10),(13 13))", 1.0, 1.0},
};

/* The buffer's area from arcs of 4096 sides, the most that arcs of 96
   sides may change it (the buffer's perimeter times the sagitta), and
   its parts and rings. */
struct BufferCase {
  const char *name, *shape;
  double distance, area, tolerance;
  int parts, rings;
};

inline const BufferCase kBufferCases[] = {
    {"point", "POINT(0 0)", 10.0, 314.159142, 0.33741, 1, 1},
    {"segment", "LINESTRING(0 0,100 0)", 10.0, 2314.159142, 1.408235, 1, 1},
    {"right_angle", "LINESTRING(0 0,100 0,100 100)", 10.0, 4292.698928, 2.45608, 1, 1},
    {"spike_back", "LINESTRING(0 0,100 0,50 0)", 10.0, 2314.159142, 1.408235, 1, 1},
    {"u_turn_narrower_than_the_buffer", "LINESTRING(0 0,100 0,100 5,0 5)", 10.0, 2913.633304,
     1.462063, 1, 1},
    {"square_grown", "POLYGON((0 0,10 0,10 10,0 10,0 0))", 2.0, 192.566366, 0.057289, 1, 1},
    {"square_shrunk", "POLYGON((0 0,10 0,10 10,0 10,0 0))", -2.0, 36.0, 0.0267, 1, 1},
    {"square_with_a_hole_grown", "POLYGON((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5))",
     2.0, 536.566366, 0.125822, 1, 2},
    {"hole_closed_by_the_buffer", "POLYGON((0 0,20 0,20 20,0 20,0 0),(8 8,12 8,12 12,8 12,8 8))",
     3.0, 668.274323, 0.159776, 1, 1},
    {"parts_touching_at_a_corner",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", 1.0, 282.712387,
     0.046737, 1, 1},
    {"two_points", "MULTIPOINT((0 0),(15 0))", 10.0, 582.987166, 0.519035, 1, 1},
    {"line_folding_back_narrower_than_the_buffer", "LINESTRING(0 5,0 2,1 8)", 0.5, 7.811247,
     0.005183, 1, 1},
    {"line_turning_sharply_twice_narrower_than_the_buffer", "LINESTRING(5 4,6 6,0 7,7 2,1 1)", 3.0,
     120.582238, 0.070406, 1, 1},
    {"line_crossing_itself", "LINESTRING(7 3,2 6,5 3,8 7,8 1)", 0.5, 18.69192, 0.00995, 1, 2},
    {"parts_whose_buffers_touch_at_a_point", "MULTILINESTRING((4 1,2 1),(5 6,3 2))", 0.5, 8.042932,
     0.006147, 2, 2},
    {"crossing_parts", "MULTILINESTRING((2 4,7 3,5 2,3 2),(1 5,1 1))", 1.0, 29.174736, 0.015942, 1,
     2},
    {"dumbbell_shrunk_into_two_parts",
     "POLYGON((0 0,10 0,10 4,20 4,20 0,30 0,30 10,20 10,20 6,10 6,10 10,0 10,0 0))", -1.5,
     98.480159, 0.046279, 2, 2},
    {"hole_grown_over_by_shrinking", "POLYGON((0 0,20 0,20 20,0 20,0 0),(9 9,11 9,11 11,9 11,9 9))",
     -2.0, 223.433634, 0.091556, 1, 2},
    {"touching_parts_shrunk",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", -1.0, 128.0,
     0.035266, 2, 2},
    {"square_shrunk_to_nothing", "POLYGON((0 0,10 0,10 10,0 10,0 0))", -6.0, 0.0, 0.001, 0, 0},
    {"closed_line", "LINESTRING(0 0,10 0,10 10,0 10,0 0)", 1.0, 79.141591, 0.042914, 1, 2},
    {"closed_line_filling_its_inside", "LINESTRING(0 0,10 0,10 10,0 10,0 0)", 6.0, 453.097291,
     0.250606, 1, 1},
    {"overlapping_circles", "MULTIPOINT((0 0),(5 0),(2 4))", 4.0, 114.38955, 0.088123, 1, 1},
    {"island_in_a_hole_grown",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 "
     "8)))",
     1.0, 454.283183, 0.076261, 2, 3},
    {"island_in_a_hole_grown_into_the_shell",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 "
     "8)))",
     2.0, 572.566366, 0.100122, 1, 1},
    {"star_shrunk", "POLYGON((0 10,8 8,10 0,12 8,20 10,12 12,10 20,8 12,0 10))", -0.5, 50.474736,
     0.014956, 1, 1},
    {"tiny_distance", "LINESTRING(0 0,100 0,100 100)", 0.001, 0.400003, 0.001214, 1, 1},
    {"zigzag_line", "LINESTRING(0 0,1 5,2 0,3 5,4 0,5 5)", 0.7, 30.124381, 0.014147, 1, 1},
};

struct FilterCase {
  const char *name, *shape;
  double tolerance;
  int rings;
};

inline const FilterCase kFilterCases[] = {
    {"start_point_beside_a_bulge", "POLYGON((10.8 5,11.2 7.5,10 10,0 10,0 0,10 0,10.8 5))", 1.0, 1},
    {"ring_with_a_hole",
     "POLYGON((0 0,5 0.3,10 0,10.2 5,10 10,5 9.7,0 10,0.3 5,0 0),(3 3,3 7,5 7.4,7 7,7 3,5 3.3,3 "
     "3))",
     0.5, 2},
    {"zigzag_line", "LINESTRING(0 0,1 0.2,2 -0.2,3 0.3,4 -0.1,5 4,6 0.1,7 -0.3,8 0)", 0.5, 1},
    {"nearly_straight_ring_start", "POLYGON((5 0.1,10 0,10 10,0 10,0 0,5 0.1))", 0.2, 1},
};

/* Points found along a line at a measure and pieces found between two
   measures: the point, and the piece's length and ends. */
struct AlongCase {
  const char *name, *shape;
  double measure, x, y;
};

struct BetweenCase {
  const char *name, *shape;
  double from, to, length, start[2], end[2];
};

inline const AlongCase kAlongCases[] = {
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 0.0, 0.0,
     0.0},
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 2.5, 1.5,
     2.0},
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 5.0, 3.0,
     4.0},
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 7.0, 3.0,
     6.0},
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 21.0, -5.0,
     16.0},
    {"bent_line", "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)", 12.5, 1.8,
     10.9},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)", 100.0, 10.0, 10.0},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)", 105.0, 11.5, 12.0},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)", 110.0, 13.0, 14.0},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)", 111.5, 13.0, 14.75},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)", 122.0, 13.0, 20.0},
    {"diagonal_of_irrational_length",
     "LINESTRING M (0.0 0.0 0.0,1.0 1.0 1.414214,2.0 3.0 3.650282)", 1.0, 0.707106781, 0.707106781},
    {"diagonal_of_irrational_length",
     "LINESTRING M (0.0 0.0 0.0,1.0 1.0 1.414214,2.0 3.0 3.650282)", 2.5, 1.485578457, 1.971156913},
};

inline const BetweenCase kBetweenCases[] = {
    {"bent_line",
     "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)",
     2.5,
     8.0,
     5.5,
     {1.5, 2.0},
     {3.0, 7.0}},
    {"bent_line",
     "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)",
     5.0,
     11.0,
     6.0,
     {3.0, 4.0},
     {3.0, 10.0}},
    {"bent_line",
     "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)",
     0.0,
     21.0,
     21.0,
     {0.0, 0.0},
     {-5.0, 16.0}},
    {"bent_line",
     "LINESTRING M (0.0 0.0 0.0,3.0 4.0 5.0,3.0 10.0 11.0,-5.0 16.0 21.0)",
     1.0,
     20.5,
     19.5,
     {0.6, 0.8},
     {-4.6, 15.7}},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)",
     101.0,
     121.0,
     10.0,
     {10.3, 10.4},
     {13.0, 19.5}},
    {"measures_twice_the_length_from_100",
     "LINESTRING M (10.0 10.0 100.0,13.0 14.0 110.0,13.0 20.0 122.0)",
     110.0,
     122.0,
     6.0,
     {13.0, 14.0},
     {13.0, 20.0}},
    {"diagonal_of_irrational_length",
     "LINESTRING M (0.0 0.0 0.0,1.0 1.0 1.414214,2.0 3.0 3.650282)",
     0.5,
     3.0,
     2.5,
     {0.353553391, 0.353553391},
     {1.709185254, 2.418370509}},
};

#endif
