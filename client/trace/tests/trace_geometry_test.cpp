#include "gk_coordref.h"
#include "trace_capture.h"
#include "vlm_trace_schema.h"

#include <gtest/gtest.h>

namespace trace_geometry_test
{

namespace
{

const std::string in24(24, ' ');
const std::string in28(28, ' ');

TEST(TraceGeometry, SnappedPointMaskIsUnsigned)
{
  VL_SNAPPED_POINT point{1.5, -2.25, 0.0, 0xFFFFFFFFu};
  EXPECT_EQ(traced([&] { VLS_apitrace_snapped_point("spt", &point, 64); }),
            "Output Value:           VL_SNAPPED_POINT spt\n" + in24 + "x:       1.50000\n" + in24 +
                "y:       -2.25000\n" + in24 + "z:       0.00000\n" + in24 +
                "mask:    4294967295\n");
}

TEST(TraceGeometry, RelationRecordWritesItsMatrixRowByRow)
{
  VL_CBM_INFO info{};
  info.primary_entity_type = 257;
  info.secondary_entity_type = 8;
  info.mask = -3;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      info.sectdims[i][j] = 10 * i + j;
  std::string expected = "Input Value:            VL_CBM_INFO info\n" + in24 +
                         "primary_entity_type:    MULTI_POINT\n" + in24 +
                         "secondary_entity_type:  AREA\n" + in24 + "mask:                   -3\n";
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      expected += in24 + "sectdims[" + std::to_string(i) + "][" + std::to_string(j) +
                  "]:       " + std::to_string(10 * i + j) + "\n";
  EXPECT_EQ(traced([&] { VLS_apitrace_cbm_info("info", &info, 32); }), expected);

  info.primary_entity_type = 3;
  const std::string unknown = traced([&] { VLS_apitrace_cbm_info("info", &info, 32); });
  EXPECT_NE(unknown.find(in24 + "primary_entity_type:    UNKNOWN\n"), std::string::npos);
}

TEST(TraceGeometry, ShapeTableExtentInPlaneUnits)
{
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  ASSERT_EQ(GkCoordRefSetXY(coordref, -100.0, 50.0, 10.0), 0);
  VL_STABLE table{};
  table.extent = {1000, 20, 3005, 45};
  table.num_shapes = 7;
  table.concurrency = 3;
  table.coordref = coordref;
  const std::string text = traced([&] { VLS_apitrace_stable("sHandle", &table, 32); });
  EXPECT_EQ(text, "Input Value:            VL_STABLE sHandle\n" + in24 + "extent:      \n" + in28 +
                      "minx:       0.00000\n" + in28 + "miny:       52.00000\n" + in28 +
                      "maxx:       200.50000\n" + in28 + "maxy:       54.50000\n" + in24 +
                      "num_shapes:     7\n" + in24 + "concurrency:    VL_LOCK_POLICY\n");

  table.coordref = nullptr;
  table.concurrency = 4;
  EXPECT_EQ(traced([&] { VLS_apitrace_stable("sHandle", &table, 32); }),
            "Input Value:            VL_STABLE sHandle\n" + in24 + "extent:      \n" + in24 +
                "num_shapes:     7\n" + in24 + "concurrency:    UNKNOWN\n");
  GkCoordRefFree(coordref);
}

TEST(TraceGeometry, PointTableWindowInFullSystemUnits)
{
  VL_COORDREF coordref{};
  VL_PTABLE table{};
  table.concurrency = 1;
  table.window = {-3, 0, 5000000000LL, INT64_MAX};
  table.coordref = &coordref;
  EXPECT_EQ(traced([&] { VLS_apitrace_ptable("table", &table, 64); }),
            "Output Value:           VL_PTABLE table\n" + in24 +
                "concurrency:    VL_ONE_THREAD_POLICY\n" + in24 + "window:         \n" + in28 +
                "minx:        -3\n" + in28 + "miny:        0\n" + in28 +
                "maxx:        5000000000\n" + in28 + "maxy:        9223372036854775807\n" + in24 +
                "coordref:        " + hex(&coordref) + "\n");
}

} // namespace

} // namespace trace_geometry_test
