// A stored annotation/CAD value appended to a feature read from an SDO
// geometry: its tail follows the geometry under a header covering both;
// values that no header can describe are refused, the feature kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/sdo/sdo_companion_read.h"
#include "vlm_compressed_feature.h"

namespace
{

constexpr int32_t kFlags = 0x08000000 | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD;

// A three-point line compressed under the flags, with CAD bytes when given.
struct Line {
  explicit Line(const std::vector<unsigned char> &cad_bytes = {})
  {
    EXPECT_EQ(GkCoordRefCreate(&coordref), GK_SUCCESS);
    GkShape *made = nullptr;
    EXPECT_EQ(GkShapeCreate(coordref, &made), GK_SUCCESS);
    std::memcpy(&record.geometry, made, sizeof(GkShape));
    std::free(made);
    const VL_POINT points[] = {{1, 2}, {3, 5}, {8, 13}};
    EXPECT_EQ(GkShapeGenerateLine(3, 1, nullptr, points, nullptr, nullptr, &record.geometry),
              GK_SUCCESS);
    bytes = cad_bytes;
    VL_CAD cad{{'C', 'A', 'D', 0},
               static_cast<int32_t>(bytes.size()),
               static_cast<int32_t>(bytes.size()),
               bytes.data()};
    record.cad = bytes.empty() ? nullptr : &cad;
    EXPECT_EQ(VLS_feature_compress(&record, kFlags), 0);
    record.cad = nullptr;
  }
  ~Line()
  {
    VLS_comp_feature_free(&record);
    GkCoordRefFree(record.geometry.coordRef);
    GkCoordRefFree(coordref);
  }
  std::vector<unsigned char> compressed() const
  {
    return {record.compressed, record.compressed + VLS_get_compressed_buffer_size(&record)};
  }
  // The value a write stores: the header, then the annotation/CAD tail.
  std::vector<unsigned char> stored() const
  {
    const unsigned char *tail = nullptr;
    int32_t length = 0;
    EXPECT_EQ(VLS_get_compressed_anno_cad(&record, &tail, &length), 0);
    std::vector<unsigned char> value(record.compressed, record.compressed + VLS_COMP_HEADER_SIZE);
    value.insert(value.end(), tail, tail + length);
    return value;
  }
  VL_COORDREF *coordref = nullptr;
  std::vector<unsigned char> bytes;
  VL_SHAPE record{};
};

TEST(SdoCadTail, TheStoredTailFollowsTheGeometryUnderOneHeader)
{
  const Line written({7, 7, 7, 7, 9});
  Line read;
  const std::vector<unsigned char> value = written.stored();
  ASSERT_EQ(db_sqltype_append_cad_tail(&read.record, kFlags, value.data(),
                                       static_cast<int64_t>(value.size())),
            0);
  EXPECT_EQ(read.compressed(), written.compressed());
}

TEST(SdoCadTail, ValuesNoHeaderDescribesLeaveTheFeature)
{
  const Line written({1, 2, 3});
  std::vector<unsigned char> bad_flags = written.stored();
  bad_flags[6] = 0xff; // annotation flags that are no one-byte varLONG
  std::vector<unsigned char> short_value = written.stored();
  short_value.resize(7);
  std::vector<unsigned char> header_only = written.stored();
  header_only.resize(VLS_COMP_HEADER_SIZE);
  struct Case {
    const char *name;
    const std::vector<unsigned char> &value;
    int32_t status;
  } cases[] = {{"flags", bad_flags, -27}, {"short", short_value, -27}, {"header", header_only, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Line read;
    const std::vector<unsigned char> before = read.compressed();
    EXPECT_EQ(db_sqltype_append_cad_tail(&read.record, kFlags, c.value.data(),
                                         static_cast<int64_t>(c.value.size())),
              c.status);
    EXPECT_EQ(read.compressed(), before);
  }
}

} // namespace
