// Shape records to well-known binary and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/feature_wkb.h"
#include "vlm_compressed_feature.h"

namespace
{

// A record of the kind a stream hands in: the geometry library's shape
// moved into a VL_SHAPE.
struct Record {
  explicit Record(const VL_COORDREF *coordref)
  {
    GkShape *shape = nullptr;
    EXPECT_EQ(GkShapeCreate(coordref, &shape), 0);
    std::memcpy(&record.geometry, shape, sizeof(GkShape));
    std::free(shape);
  }
  ~Record()
  {
    VLS_comp_feature_free(&record);
    GkCoordRefFree(record.geometry.coordRef);
  }
  VL_SHAPE record{};
};

class FeatureWkb : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
    layer.coordref = coordref;
  }
  void TearDown() override
  {
    std::free(buffer);
    GkCoordRefFree(coordref);
  }
  void line(Record &r, std::vector<VL_POINT> points)
  {
    ASSERT_EQ(GkShapeGenerateLine(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                  nullptr, nullptr, &r.record.geometry),
              0);
  }
  VL_COORDREF *coordref = nullptr;
  VL_LAYERINFO layer{};
  uint8_t *buffer = nullptr;
  int32_t capacity = 0;
  int32_t size = 0;
};

TEST_F(FeatureWkb, PointIsWrittenAsLittleEndianWkb)
{
  Record point(coordref);
  const VL_POINT at{2.0, 3.0};
  ASSERT_EQ(GkShapeGeneratePoint(1, &at, nullptr, nullptr, &point.record.geometry), 0);
  ASSERT_EQ(db_feature_to_wkb(&point.record, coordref, &buffer, &capacity, &size), 0);
  ASSERT_EQ(size, 21);
  EXPECT_EQ(capacity, 21);
  const uint8_t head[5] = {1, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(buffer, head, sizeof head), 0);
  double x = 0, y = 0;
  std::memcpy(&x, buffer + 5, 8);
  std::memcpy(&y, buffer + 13, 8);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(y, 3.0);
}

TEST_F(FeatureWkb, LineRoundTripsIntoARecordThatHeldAnotherShape)
{
  Record source(coordref);
  line(source, {{0, 0}, {10, 0}, {10, 5}});
  ASSERT_EQ(db_feature_to_wkb(&source.record, coordref, &buffer, &capacity, &size), 0);

  Record target(coordref);
  line(target, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  ASSERT_EQ(db_comp_feature_from_wkb(buffer, size, &layer, &target.record), 0);
  EXPECT_EQ(target.record.geometry.numPoints, 3);
  EXPECT_EQ(target.record.geometry.points[2].x, source.record.geometry.points[2].x);
  EXPECT_EQ(target.record.geometry.points[2].y, source.record.geometry.points[2].y);
  EXPECT_GT(VLS_get_compressed_buffer_size(&target.record), 0);
}

TEST_F(FeatureWkb, SmallShapeAfterALargeOneReusesTheBuffer)
{
  Record large(coordref);
  line(large, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  ASSERT_EQ(db_feature_to_wkb(&large.record, coordref, &buffer, &capacity, &size), 0);
  const uint8_t *first = buffer;
  const int32_t large_capacity = capacity;
  Record small(coordref);
  line(small, {{0, 0}, {1, 1}});
  ASSERT_EQ(db_feature_to_wkb(&small.record, coordref, &buffer, &capacity, &size), 0);
  EXPECT_EQ(buffer, first);
  EXPECT_EQ(capacity, large_capacity);
  EXPECT_EQ(size, 9 + 2 * 16);
}

TEST_F(FeatureWkb, UntaggedRecordConvertsAndKeepsItsFirstBytes)
{
  Record point(coordref);
  const VL_POINT at{1.0, 1.0};
  ASSERT_EQ(GkShapeGeneratePoint(1, &at, nullptr, nullptr, &point.record.geometry), 0);
  const char foreign[4] = {'x', 'y', 'z', '\0'};
  std::memcpy(point.record.geometry.tag, foreign, sizeof foreign);
  ASSERT_EQ(db_feature_to_wkb(&point.record, coordref, &buffer, &capacity, &size), 0);
  EXPECT_EQ(std::memcmp(point.record.geometry.tag, foreign, sizeof foreign), 0);
}

TEST_F(FeatureWkb, RefusalsLeaveBufferAndRecordAsTheyWere)
{
  Record empty(coordref);
  EXPECT_NE(db_feature_to_wkb(&empty.record, coordref, &buffer, &capacity, &size), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(db_feature_to_wkb(&empty.record, coordref, nullptr, &capacity, &size), -65);

  Record target(coordref);
  line(target, {{1, 1}, {2, 2}});
  const uint8_t cut[7] = {1, 2, 0, 0, 0, 9, 0}; // a line claiming 9 points
  EXPECT_NE(db_comp_feature_from_wkb(cut, sizeof cut, &layer, &target.record), 0);
  EXPECT_EQ(target.record.geometry.numPoints, 2);
  EXPECT_EQ(db_comp_feature_from_wkb(cut, sizeof cut, nullptr, &target.record), -65);
  EXPECT_EQ(db_comp_feature_from_wkb(cut, sizeof cut, &layer, nullptr), -65);
}

} // namespace
