#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gk_binary.h"
#include "shape_fixture.h"

namespace trusted_reader_test
{

namespace {

using Bytes = std::vector<uint8_t>;
using Points = std::vector<GkSysPoint>;

const Points kOuterWithHole{{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1},
                            {3, 3}, {3, 6}, {6, 3}, {3, 3}};

Bytes to_binary(GkShape *shape) {
  int32_t size = 0, written = 0;
  EXPECT_EQ(GkShapeGetBinarySize(shape, &size), GK_SUCCESS);
  Bytes bytes(static_cast<size_t>(size));
  EXPECT_EQ(GkShapeToBinary(shape, size, &written, bytes.data()), GK_SUCCESS);
  return bytes;
}

GK_ERROR_CODE read_trusted(const Bytes &b, GkShape *shape) {
  return GkShapePolygonFromTrustedBinary(b.data(), static_cast<int32_t>(b.size()), shape);
}

TEST(TrustedReader, HoleJoinsTheOuterRingBeforeIt) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kOuterWithHole, {}, {1, 2, 3, 4, 1, 5, 6, 7, 5});
  const Bytes b = to_binary(area.get());
  ShapePtr back = new_shape();
  ASSERT_EQ(read_trusted(b, back.get()), GK_SUCCESS);
  EXPECT_EQ(back->kind, GK_SHAPE_AREA);
  EXPECT_EQ(entries(back.get()), kOuterWithHole);
  EXPECT_EQ(back->mValues[6], 6);
  EXPECT_TRUE(back->flags & GK_TRUSTED_FLAG);
  EXPECT_EQ(back->envelope.maxx, 11);
  EXPECT_EQ(back->mRange[0], 1);
  EXPECT_EQ(back->mRange[1], 7);
}

TEST(TrustedReader, TwoOuterRingsAreTwoParts) {
  Points pts{{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}, kSep, {7, 1}, {9, 1}, {9, 3}, {7, 3}, {7, 1}};
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, pts);
  ShapePtr back = new_shape();
  ASSERT_EQ(read_trusted(to_binary(area.get()), back.get()), GK_SUCCESS);
  EXPECT_EQ(back->kind, GK_SHAPE_MULTIAREA);
  EXPECT_EQ(entries(back.get()), pts);
}

TEST(TrustedReader, RefusesOtherTypesAndAFirstHole) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  ShapePtr back = new_shape();
  EXPECT_EQ(read_trusted(to_binary(line.get()), back.get()), GK_INVALID_KIND);

  // A record whose only ring runs counter-clockwise reads as a hole.
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{1, 1}, {1, 5}, {5, 5}, {5, 1}, {1, 1}});
  EXPECT_EQ(read_trusted(to_binary(area.get()), back.get()), GK_INTEGRITY_ERROR);
}

TEST(TrustedReader, NanValues) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}},
                             {2, 2, 2, 2, 2}, {1, 1, 1, 1, 1});
  Bytes b = to_binary(area.get());
  const double nan = NAN;
  const size_t zAt = 44 + 4 + 80 + 16, mAt = zAt + 40 + 16;
  std::memcpy(b.data() + mAt, &nan, 8);
  ShapePtr back = new_shape();
  ASSERT_EQ(read_trusted(b, back.get()), GK_SUCCESS);
  EXPECT_EQ(back->mValues[4], -1);  // rings are reversed on reading
  std::memcpy(b.data() + zAt, &nan, 8);
  EXPECT_EQ(read_trusted(b, back.get()), GK_COORD_OUT_OF_RANGE);
}

TEST(TrustedReader, TruncatedRecordsFail) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kOuterWithHole);
  const Bytes b = to_binary(area.get());
  for (size_t len = 0; len < b.size(); ++len) {
    ShapePtr back = new_shape();
    EXPECT_NE(GkShapePolygonFromTrustedBinary(b.data(), static_cast<int32_t>(len), back.get()),
              GK_SUCCESS)
        << len;
  }
}

}  // namespace

} // namespace trusted_reader_test
