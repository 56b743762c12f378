// Shapes exported and imported again equal their source.
#include "acceptance_shapes.h"
#include "gk_relate.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "sdo_fixture.h"
#include "shape/gks_staging.h"

namespace sdo_test
{
namespace
{

Record export_bytes(const Bytes &buffer, bool layer_z, bool layer_m)
{
  int32_t status = -1;
  Record record(ExportToSDOGeometry(buffer.data(), static_cast<int32_t>(buffer.size()), layer_z,
                                    layer_m, 0, &status));
  EXPECT_EQ(status, 0);
  return record;
}

Imported import_as_layer(sdoGEOMETRY *record, bool layer_z, bool layer_m)
{
  record->has_z = layer_z;
  record->has_m = layer_m;
  return import_record(record);
}

// Segment pairs of two staged shapes with the same ends in the same order.
int32_t count_equal_segments(GkCompareHit *hit)
{
  const GkSysPoint *a = hit->segmentA, *b = hit->segmentB;
  if (a[0].x == b[0].x && a[0].y == b[0].y && a[1].x == b[1].x && a[1].y == b[1].y)
    ++*static_cast<int32_t *>(hit->userData);
  return 0;
}

int32_t segment_count(const GkStagedShape &staged)
{
  int32_t count = 0;
  for (const GkStagedRing *ring = staged.rings; ring != staged.ringsEnd; ++ring)
    count += static_cast<int32_t>(ring->lastPoint - ring->firstPoint);
  return count;
}

// Every segment of the staged source meets its equal in the staged copy,
// and the copy has no other.
void expect_same_segments(GkShape *source, GkShape *copy)
{
  GkStagedShape a{}, b{};
  a.shape = source;
  b.shape = copy;
  ASSERT_EQ(GksStageShape(&a, nullptr), GK_SUCCESS);
  ASSERT_EQ(GksStageShape(&b, nullptr), GK_SUCCESS);
  int32_t equal = 0;
  GksCompareShapes(&a, &b, count_equal_segments, 1, &equal);
  EXPECT_EQ(equal, segment_count(a));
  EXPECT_EQ(segment_count(b), segment_count(a));
  std::free(a.work);
  std::free(b.work);
}

TEST(RoundTrip, ShapesComeBackEqual)
{
  const struct {
    const char *text;
    bool layer_z, layer_m;
  } cases[] = {
      {"POINT (1 2)", false, false},
      {"POINT Z (1 2 3)", true, false},
      {"POINT M (1 2 4)", false, true},
      {"POINT ZM (1 2 3 4)", true, true},
      {"MULTIPOINT ((0 0), (1 1), (3 2))", false, false},
      {"MULTIPOINT M ((0 0 5), (1 1 6))", false, true},
      {"MULTIPOINT ZM ((0 0 1 5), (1 1 2 6))", true, true},
      {"LINESTRING (0 0, 1 1, 2 0)", false, false},
      {"LINESTRING M (0 0 1, 1 1 2, 2 0 3)", false, true},
      {"LINESTRING ZM (0 0 1 5, 1 1 2 6)", true, true},
      {"MULTILINESTRING Z ((0 0 1, 1 1 2), (5 5 3, 6 6 4, 7 5 5))", true, false},
      {"POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 1 2, 2 2, 2 1, 1 1))", false, false},
      {"POLYGON Z ((0 0 1, 4 0 2, 4 4 3, 0 4 4, 0 0 1))", true, false},
      {"MULTIPOLYGON (((0 0, 1 0, 1 1, 0 1, 0 0)), ((5 5, 6 5, 6 6, 5 6, 5 5), "
       "(5.2 5.2, 5.2 5.8, 5.8 5.8, 5.8 5.2, 5.2 5.2)))",
       false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const Shape source = shape_from_text(c.text);
    const Record record = export_bytes(binary_of(source.get()), c.layer_z, c.layer_m);
    ASSERT_NE(record, nullptr);
    const Imported imported = import_as_layer(record.get(), c.layer_z, c.layer_m);
    ASSERT_FALSE(imported.bytes.empty());
    const Shape back = shape_of(imported.bytes);
    EXPECT_EQ(GkShapeIsEqual(source.get(), back.get()), 1);
    if (!GkShapeIsPoint(source.get()))
      expect_same_segments(source.get(), back.get());
  }
}

// Buffers with arcs come back with the same arcs: exported again, they give
// the same geometry (the full-circle line as a compound of one arc string).
TEST(RoundTrip, ArcsComeBackEqual)
{
  for (const AcceptanceShape &shape : acceptance_shapes()) {
    if ((static_cast<uint32_t>(value_at<int32_t>(shape.buffer, 0)) & sdo::kCurvesBit) == 0)
      continue;
    SCOPED_TRACE(shape.name);
    const Record first = export_bytes(shape.buffer, false, false);
    const Imported imported = import_as_layer(first.get(), false, false);
    ASSERT_FALSE(imported.bytes.empty());
    const Record second = export_bytes(imported.bytes, false, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gtype, shape.gtype);
    const std::vector<sdoTRIPLET> elements = shape.name == "full-circle-line"
                                                 ? std::vector<sdoTRIPLET>{{1, 4, 1}, {1, 2, 2}}
                                                 : shape.elements;
    EXPECT_EQ(elements_of(second.get()), elements);
    expect_near(ordinates_of(second.get()), shape.ordinates);
  }
}

} // namespace
} // namespace sdo_test
