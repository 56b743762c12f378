#include "vlm_compressed_feature.h"

#include "gk_coordref.h"
#include "gk_shape.h"
#include "util/geometry/geometry_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace compressed_feature_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes encode32(int32_t value)
{
  unsigned char out[VLS_VARLONG_MAX_SIZE];
  return Bytes(out, VLS_encode_varLONG(value, out));
}

Bytes encode64(int64_t value)
{
  unsigned char out[VLS_VARINT64_MAX_SIZE];
  return Bytes(out, VLS_encode_varINT64(value, out));
}

TEST(VarIntegers, LongValuesHaveTheirBytes)
{
  struct Case {
    int32_t value;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00}},
      {63, {0x3f}},
      {64, {0x80, 0x01}},
      {-1, {0x41}},
      {-64, {0xc0, 0x01}},
      {300, {0xac, 0x04}},
      {8192, {0x80, 0x80, 0x01}},
      {2147483647, {0xbf, 0xff, 0xff, 0xff, 0x0f}},
      {-2147483647 - 1, {0xc0, 0x80, 0x80, 0x80, 0x10}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(encode32(c.value), c.bytes);
    int32_t back = 12345;
    EXPECT_EQ(VLS_decode_varLONG(c.bytes.data(), &back), c.bytes.data() + c.bytes.size());
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(VLS_size_varLONG_array(&c.value, 1), static_cast<int32_t>(c.bytes.size()));
  }
  const unsigned char lone[] = {0x40};
  int32_t value = 7;
  VLS_decode_varLONG(lone, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(VLS_size_varLONG_array(nullptr, 0), 0);
}

TEST(VarIntegers, Int64ValuesGrowAByteAtEachThreshold)
{
  for (int bits = 6, size = 2; bits <= 62; bits += 7, ++size) {
    const int64_t below = (int64_t{1} << bits) - 1;
    const int64_t at = int64_t{1} << bits;
    SCOPED_TRACE(bits);
    EXPECT_EQ(encode64(below).size(), static_cast<size_t>(size - 1));
    EXPECT_EQ(encode64(at).size(), static_cast<size_t>(size));
    EXPECT_EQ(encode64(-at).size(), static_cast<size_t>(size));
  }
  for (int64_t value : {INT64_MAX, INT64_MIN, int64_t{-5}, int64_t{1} << 40}) {
    const Bytes bytes = encode64(value);
    int64_t back = 0;
    EXPECT_EQ(VLS_decode_varINT64(bytes.data(), &back), bytes.data() + bytes.size());
    EXPECT_EQ(back, value);
  }
  const int64_t values[] = {0, 64, -1, int64_t{1} << 62};
  EXPECT_EQ(VLS_size_varINT64_array(values, 4), 1 + 2 + 1 + 10);
}

TEST(VarIntegers, OverlongValuesReadAsZero)
{
  const Bytes overlong(12, 0xff); // never ends within the longest form
  int32_t value32 = 9;
  int64_t value64 = 9;
  VLS_decode_varLONG(overlong.data(), &value32);
  VLS_decode_varINT64(overlong.data(), &value64);
  EXPECT_EQ(value32, 0);
  EXPECT_EQ(value64, 0);
  const Bytes too_big = {0xbf, 0xff, 0xff, 0xff, 0x1f}; // 2^32 - 1
  VLS_decode_varLONG(too_big.data(), &value32);
  EXPECT_EQ(value32, 0);
}

// A shape record owned by the test.
struct Shape {
  VL_SHAPE record{};
  Shape()
  {
    std::memcpy(record.geometry.tag, "HiL", 4);
  }
  ~Shape()
  {
    VLS_comp_feature_free(&record);
  }
  void set_points(std::vector<GkSysPoint> points, std::vector<int64_t> z = {},
                  std::vector<int64_t> m = {})
  {
    GkShape &g = record.geometry;
    const auto n = static_cast<int32_t>(points.size());
    ASSERT_EQ(GksShapeAllocate(&g, n, z.empty() ? 0 : 1, m.empty() ? 0 : 1), GK_SUCCESS);
    g.numPoints = n;
    g.kind = n > 1 ? GK_SHAPE_LINE : GK_SHAPE_POINT;
    std::copy(points.begin(), points.end(), g.points);
    std::copy(z.begin(), z.end(), g.zValues);
    std::copy(m.begin(), m.end(), g.mValues);
  }
  Bytes buffer() const
  {
    const int32_t size = VLS_get_compressed_buffer_size(&record);
    return Bytes(record.compressed, record.compressed + size);
  }
  // A fresh record that receives `bytes` for `count` points.
  static void receive(Shape &target, const Bytes &bytes, int32_t count)
  {
    target.record.compressed = static_cast<unsigned char *>(std::malloc(bytes.size()));
    std::memcpy(target.record.compressed, bytes.data(), bytes.size());
    target.record.compressed_capacity = static_cast<int32_t>(bytes.size());
    target.record.geometry.numPoints = count;
  }
};

GkShape *make_anno_shape(std::vector<GkSysPoint> points, bool with_z)
{
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(nullptr, &shape), GK_SUCCESS);
  const auto n = static_cast<int32_t>(points.size());
  EXPECT_EQ(GksShapeAllocate(shape, n, with_z ? 1 : 0, 0), GK_SUCCESS);
  shape->kind = GK_SHAPE_LINE;
  shape->numPoints = n;
  std::copy(points.begin(), points.end(), shape->points);
  for (int32_t i = 0; with_z && i < n; ++i)
    shape->zValues[i] = 100 + i;
  return shape;
}

constexpr int32_t kAllEntities =
    VL_ENTITY_Z | VL_ENTITY_MEASURES | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD;

TEST(CompressedFeature, TwoPointsGiveTheirDifferencePayloadAndStayCoordinates)
{
  Shape shape;
  shape.set_points({{10, 20}, {13, 18}});
  ASSERT_EQ(VLS_feature_compress(&shape.record, 0), 0);
  EXPECT_EQ(VLS_get_compressed_buffer_size(&shape.record), 12);
  const Bytes bytes = shape.buffer();
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.end()), (Bytes{0, 0, 0, 0x0a, 0x14, 0x03, 0x42}));
  // The caller's shape keeps its coordinates.
  EXPECT_EQ(shape.record.geometry.points[1].x, 13);
  EXPECT_EQ(shape.record.geometry.points[1].y, 18);

  Shape back;
  Shape::receive(back, bytes, 2);
  ASSERT_EQ(VLS_feature_uncompress(0, &back.record), 0);
  EXPECT_EQ(back.record.geometry.points[0].x, 10);
  EXPECT_EQ(back.record.geometry.points[1].y, 18);
}

TEST(CompressedFeature, AnEmptyShapeIsTheHeaderAlone)
{
  Shape shape;
  ASSERT_EQ(VLS_feature_compress(&shape.record, kAllEntities), 0);
  EXPECT_EQ(VLS_get_compressed_buffer_size(&shape.record), 8);
  const Bytes bytes = shape.buffer();
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(VLS_comp_feature_has_anno(&shape.record), 0);
  EXPECT_EQ(VLS_comp_feature_entity_has_cad(&shape.record), 0);
}

TEST(CompressedFeature, BlocksTheLayerDoesNotAllowAreLeftOut)
{
  Shape shape;
  shape.set_points({{1, 1}, {2, 2}}, {5, 6}, {7, 8});
  shape.record.geometry.flags = 0x0120;
  ASSERT_EQ(VLS_feature_compress(&shape.record, 0), 0);
  const Bytes bytes = shape.buffer();
  EXPECT_EQ(bytes[5], VLS_COMP_HIGH_FLAGS);
  EXPECT_EQ(bytes[7], 0x01);
  EXPECT_EQ(VLS_comp_feature_has_3D(&shape.record), 0);

  Shape back;
  back.set_points({{0, 0}, {0, 0}}, {9, 9}, {9, 9}); // arrays left from an earlier shape
  back.record.geometry.flags = 0x0008;
  Shape::receive(back, bytes, 2);
  ASSERT_EQ(VLS_feature_uncompress(0, &back.record), 0);
  EXPECT_EQ(back.record.geometry.zValues[1], 0);
  EXPECT_EQ(back.record.geometry.mValues[0], -1);
  EXPECT_EQ(back.record.geometry.mValues[1], -1);
  EXPECT_EQ(back.record.geometry.flags, 0x0108);
}

// A shape with every block: Z, M, annotation with leader, placement and
// alignment, and CAD data.
void fill_everything(Shape &shape)
{
  shape.set_points({{1000, -2000}, {1005, -1990}, {-7, 1LL << 40}}, {1, -3, 5}, {10, 20, 30});
  ASSERT_EQ(VLS_anno_create(&shape.record.anno), 0);
  VL_ANNO *anno = shape.record.anno;
  anno->level = 2;
  anno->symbol = -7;
  anno->justification = VL_ANNO_CENTER_CENTER;
  anno->height = 1.5;
  anno->y_offset = -0.25;
  anno->leader_line = make_anno_shape({{0, 0}, {3, 4}}, true);
  anno->placement = make_anno_shape({{9, 9}}, false);
  ASSERT_EQ(VLS_anno_alignment_alloc(&anno->alignment_info), 0);
  anno->alignment_info->alignment = 3;
  anno->alignment_info->areas[1][39] = 'z';
  anno->alignment_info->values[0] = 6.5;
  shape.record.cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
  shape.record.cad->cad_buffer = static_cast<unsigned char *>(std::malloc(5));
  std::memcpy(shape.record.cad->cad_buffer, "\x01\x02\x03\x04\x05", 5);
  shape.record.cad->cad_length = 5;
  shape.record.cad->cad_buffer_size = 5;
}

TEST(CompressedFeature, EveryBlockRoundTrips)
{
  Shape shape;
  fill_everything(shape);
  ASSERT_EQ(VLS_feature_compress(&shape.record, kAllEntities), 0);
  const Bytes bytes = shape.buffer();
  EXPECT_EQ(bytes[5], VLS_COMP_Z | VLS_COMP_MEASURES | VLS_COMP_ANNOTATION | VLS_COMP_CAD);
  EXPECT_EQ(bytes[6], 0x1 | 0x2 | 0x8);
  EXPECT_EQ(shape.record.anno->leader_line->points[1].x, 3); // not turned into differences

  Shape back;
  Shape::receive(back, bytes, 3);
  ASSERT_EQ(VLS_anno_create(&back.record.anno), 0);
  back.record.cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
  ASSERT_EQ(VLS_feature_uncompress(0, &back.record), 0);
  const GkShape &g = back.record.geometry;
  EXPECT_EQ(g.points[2].x, -7);
  EXPECT_EQ(g.points[2].y, 1LL << 40);
  EXPECT_EQ(g.zValues[1], -3);
  EXPECT_EQ(g.mValues[2], 30);
  const VL_ANNO *anno = back.record.anno;
  EXPECT_EQ(anno->level, 2);
  EXPECT_EQ(anno->symbol, -7);
  EXPECT_EQ(anno->justification, VL_ANNO_CENTER_CENTER);
  EXPECT_EQ(anno->height, 1.5);
  EXPECT_EQ(anno->y_offset, -0.25);
  ASSERT_NE(anno->alignment_info, nullptr);
  EXPECT_EQ(anno->alignment_info->alignment, 3);
  EXPECT_EQ(anno->alignment_info->areas[1][39], 'z');
  EXPECT_EQ(anno->alignment_info->values[0], 6.5);
  ASSERT_NE(anno->leader_line, nullptr);
  EXPECT_EQ(anno->leader_line->numPoints, 2);
  EXPECT_EQ(anno->leader_line->points[1].y, 4);
  EXPECT_EQ(anno->leader_line->zValues[1], 101);
  ASSERT_NE(anno->placement, nullptr);
  EXPECT_EQ(anno->placement->points[0].x, 9);
  EXPECT_EQ(anno->placement->zValues, nullptr);
  EXPECT_EQ(back.record.cad->cad_length, 5);
  EXPECT_EQ(std::memcmp(back.record.cad->cad_buffer, "\x01\x02\x03\x04\x05", 5), 0);
  EXPECT_EQ(VLS_comp_feature_has_anno(&back.record), 1);
  EXPECT_EQ(VLS_comp_feature_has_cad(&back.record), 1);
  EXPECT_EQ(VLS_comp_feature_has_3D(&back.record), 1);
  EXPECT_EQ(VLS_comp_feature_has_measure(&back.record), 1);

  const unsigned char *start = nullptr;
  int32_t length = 0;
  ASSERT_EQ(VLS_get_cad_buffer(&back.record, &start, &length), 0);
  EXPECT_EQ(length, 6); // varLONG 5, then five bytes
  EXPECT_EQ(start[0], 5);
  const unsigned char *tail = nullptr;
  int32_t tail_length = 0;
  ASSERT_EQ(VLS_get_compressed_anno_cad(&back.record, &tail, &tail_length), 0);
  EXPECT_EQ(tail + tail_length, start + length);
  EXPECT_GT(tail_length, length);
}

TEST(CompressedFeature, GeometryOnlyLeavesAnnotationAndCadAlone)
{
  Shape shape;
  fill_everything(shape);
  ASSERT_EQ(VLS_feature_compress(&shape.record, kAllEntities), 0);
  Shape back;
  Shape::receive(back, shape.buffer(), 3);
  ASSERT_EQ(VLS_anno_create(&back.record.anno), 0);
  ASSERT_EQ(VLS_feature_uncompress(1, &back.record), 0);
  EXPECT_EQ(back.record.geometry.points[1].x, 1005);
  EXPECT_EQ(back.record.anno->level, 0);
  EXPECT_EQ(back.record.anno->leader_line, nullptr);
  // Without records to receive them the blocks are stepped over.
  VLS_anno_free(back.record.anno);
  back.record.anno = nullptr;
  EXPECT_EQ(VLS_feature_uncompress(0, &back.record), 0);
}

TEST(CompressedFeature, CadDataOfLengthZeroWritesNoBlock)
{
  Shape shape;
  shape.set_points({{1, 2}});
  shape.record.cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
  ASSERT_EQ(VLS_feature_compress(&shape.record, kAllEntities), 0);
  EXPECT_EQ(shape.buffer()[5], 0);
  EXPECT_EQ(VLS_comp_feature_entity_has_cad(&shape.record), 0);
}

TEST(CompressedFeature, TruncatedBuffersAreRefused)
{
  Shape shape;
  fill_everything(shape);
  ASSERT_EQ(VLS_feature_compress(&shape.record, kAllEntities), 0);
  const Bytes full = shape.buffer();
  for (size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    // The header is rewritten to match the shorter buffer, which then ends
    // inside a value.
    Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    if (cut >= VLS_COMP_HEADER_SIZE) {
      unsigned char length[VLS_VARLONG_MAX_SIZE] = {};
      VLS_encode_varLONG(static_cast<int32_t>(cut - VLS_COMP_HEADER_SIZE), length);
      std::memcpy(bytes.data(), length, VLS_VARLONG_MAX_SIZE);
    }
    Shape back;
    if (!bytes.empty())
      Shape::receive(back, bytes, 3);
    ASSERT_EQ(VLS_anno_create(&back.record.anno), 0);
    back.record.cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
    EXPECT_EQ(VLS_feature_uncompress(0, &back.record), -27);
  }
  // A point count that the bytes cannot hold.
  Shape back;
  Shape::receive(back, full, 1 << 30);
  EXPECT_EQ(VLS_feature_uncompress(1, &back.record), -27);
}

TEST(CompressedFeature, BuffersAreSizedForTheLayer)
{
  Shape shape;
  ASSERT_EQ(VLS_comp_feature_alloc(&shape.record, 10, VL_ENTITY_Z | VL_ENTITY_ANNOTATION, 1), 0);
  EXPECT_EQ(shape.record.compressed_capacity, (10 + 50) * 30 + 112);
  EXPECT_NE(shape.record.geometry.zValues, nullptr);
  EXPECT_EQ(shape.record.geometry.mValues, nullptr);
  ASSERT_EQ(VLS_comp_feature_alloc(&shape.record, 5, 0, 0), 0); // already large enough
  EXPECT_EQ(shape.record.compressed_capacity, 1912);
  ASSERT_EQ(VLS_comp_feature_alloc_by_size(&shape.record, VL_ENTITY_MEASURES, 3000), 0);
  EXPECT_EQ(shape.record.compressed_capacity, 4500);
}

TEST(CompressedFeature, FieldsTheFormDoesNotCarryAreRecomputed)
{
  Shape shape;
  shape.set_points({{0, 0}, {3, 4}});
  ASSERT_EQ(VLS_calc_notransmit_fields(&shape.record), 0);
  EXPECT_EQ(shape.record.geometry.length, 5);
  EXPECT_EQ(shape.record.geometry.area, 0);
  EXPECT_EQ(shape.record.geometry.envelope.maxy, 4);
  EXPECT_NE(shape.record.geometry.flags & GK_EXTENT_FLAG, 0);
  EXPECT_NE(shape.record.geometry.flags & GK_LENGTH_FLAG, 0);
}

} // namespace

} // namespace compressed_feature_test
