#include "gk_generate.h"
#include "gk_shape.h"
#include "vlm_list.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

struct ShapeDeleter {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using Shape = std::unique_ptr<GkShape, ShapeDeleter>;

Shape new_shape()
{
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(nullptr, &shape), GK_SUCCESS);
  return Shape(shape);
}

TEST(EnvelopeDump, EmptyOnlyWhenTested)
{
  const VL_ENVELOPE inverted{5, 0, 1, 2};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_envelope(s, &inverted, 1, "  "); }), "  <EMPTY>\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_envelope(s, &inverted, 0, "  "); }),
            "  MinX:         5.00000, MaxX:         1.00000\n"
            "  MinY:         0.00000, MaxY:         2.00000\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_envelope(s, nullptr, 1, ""); }), "");
  EXPECT_EQ(printed([](FILE *s) { VL_list_range(s, -1.5, 2, "Z", nullptr); }),
            "MinZ:        -1.50000, MaxZ:         2.00000\n");
}

TEST(FeatureDump, ThreePointLine)
{
  Shape line = new_shape();
  const VL_POINT points[] = {{0, 0}, {3, 4}, {3, 10}};
  ASSERT_EQ(GkShapeGenerateLine(3, 1, nullptr, points, nullptr, nullptr, line.get()), GK_SUCCESS);
  const std::string rule(63, '-');
  EXPECT_EQ(printed([&](FILE *s) { VL_list_feature(s, line.get(), 1, "\t"); }),
            "\tFeature Number:        0\n"
            "\tFeature Entity Type:   Line        \n"
            "\tNumber of Points:      3\n"
            "\tFeature Envelope:\n"
            "          MinX:         0.00000, MaxX:         3.00000\n"
            "          MinY:         0.00000, MaxY:        10.00000\n"
            "\tLine Length:           "
            "       11.00000\n" +
                rule +
                "\n"
                "Point          X                Y               2D Distance \n" +
                rule +
                "\n"
                "    1          0.00000          0.00000\n"
                "    2          3.00000          4.00000            5.000\n"
                "    3          3.00000         10.00000            6.000\n"
                "\n");
}

TEST(FeatureDump, AreaWithZAndMeasures)
{
  Shape area = new_shape();
  const VL_POINT points[] = {{0, 0}, {4, 0}, {4, 3}, {0, 0}};
  const double z[] = {1, 2, 3, 1};
  const double m[] = {10, 20, 30, 10};
  ASSERT_EQ(GkShapeGeneratePolygon(4, 1, nullptr, points, z, m, area.get()), GK_SUCCESS);
  const std::string text = printed([&](FILE *s) { VL_list_feature(s, area.get(), 1, ""); });
  for (const char *line : {
           "Feature Entity Type:   Area        \n",
           "  MinZ:         1.00000, MaxZ:         3.00000\n",
           "  MinM:        10.00000, MaxM:        30.00000\n",
           "Polygon Perimeter:            12.00000\n",
           "Polygon Area:                  6.00000\n",
           "Point          X                Y               Z              M              "
           "2D Distance \n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  EXPECT_NE(text.find(std::string(93, '-') + "\n"), std::string::npos);
  EXPECT_EQ(text.find("Line Length"), std::string::npos);
}

TEST(FeatureDump, NullAndInvalidShapes)
{
  EXPECT_EQ(printed([](FILE *s) { VL_list_feature(s, nullptr, 1, ""); }), "");
  GkShape invalid{};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_feature(s, &invalid, 1, ""); }),
            "Error (-2001): Cannot get the number of parts for the feature\n");
}

} // namespace
