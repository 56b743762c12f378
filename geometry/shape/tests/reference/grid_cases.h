/* Set operations on a grid of one plane unit, reference areas computed by
   GEOS 3.11.1-CAPI-1.17.1 (Debian libgeos-c1v5 through python3-shapely 1.8.5)
   with make_grid_cases.py beside this file. Do not edit by hand. */
#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_GRID_CASES_H
#define GEOMETRY_SHAPE_TESTS_REFERENCE_GRID_CASES_H

#include <cstdint>

struct GridCase {
  const char *name, *a, *b;
  double intersection, unionArea, aMinusB, bMinusA, symmetric;
};

inline const GridCase kGridCases[] = {
    {"union_half_lost",
     "MULTIPOLYGON(((40100 28647,24677 32953,24671 32949,40100 28647)),((23303 21677,51519 "
     "-6277,51501 -6295,23303 21677)))",
     "MULTIPOLYGON(((31011 13392,30283 23940,30295 23943,31011 13392)),((47921 18364,53534 "
     "45920,53560 45886,47921 18364)),((25941 17450,25576 19669,25577 19664,25941 17450)))",
     8.887729934972004, 1067511.1122700544, 549285.112270085, 518217.1122700674, 1067502.224540152},
    {"union_mostly_lost",
     "MULTIPOLYGON(((39444 47640,24555 35588,24552 35584,39444 47640)),((38902 17281,56184 "
     "35551,56182 35565,38902 17281)))",
     "MULTIPOLYGON(((45678 50241,26372 31647,26359 31640,45678 50241)),((43641 22482,28044 "
     "-6598,28072 -6590,43641 22482)))",
     3.4488055513063305, 548962.5511943623, 150940.5511944238, 398018.5511944031,
     548959.1023888288},
    {"difference_lost",
     "MULTIPOLYGON(((22279 16666,46067 29267,46066 29266,22279 16666)),((43177 16162,71038 "
     "37722,71015 37736,43177 16162)),((46884 40203,18737 47075,18741 47095,46884 40203)))",
     "MULTIPOLYGON(((42127 21697,68161 30865,68176 30870,42127 21697)),((44311 10860,62434 "
     "-4510,62434 -4496,44311 10860)))",
     6.163420083416392, 874304.336579904, 743768.3365799189, 130529.83657991428, 874298.1731598311},
};

/* The union of two star-shaped rings (see make_grid_cases.py). */
inline constexpr uint64_t kStarSeed = 2;
inline constexpr int32_t kStarVertices = 10000;
inline constexpr int64_t kStarCentres[2][2] = {{20000000, 20000000}, {26000000, 23000000}};
inline constexpr int64_t kStarRadius[2] = {8000000, 2000000};
inline constexpr double kStarUnionArea = 372898268275108.2;
inline constexpr int32_t kStarUnionHoles = 6880;

#endif
