// Raster records and raster constraints through their public operations:
// new records, the setters' limits, copies, the constraint's band list
// checks and its native image, and frees that ignore untagged records.
#include "listed_connection.h"
#include "transport/tests/socket_pair.h"
#include "vlm_native_records.h"
#include "vlm_socket_transport.h"
#include "vlm_raster_info_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace raster_info_record_test
{

TEST(RasterRecord, ANewRecordIsEmptyAndItsSettersKeepToTheirLimits)
{
  VL_RASTERINFO *raster = nullptr;
  EXPECT_EQ(VL_rasterinfo_create(nullptr), -65);
  EXPECT_EQ(VL_rasterinfo_create(&raster), -5);
  ListedConnection listed;
  ASSERT_EQ(VL_rasterinfo_create(&raster), 0);
  int32_t id = -1;
  char description[64] = "x";
  EXPECT_EQ(VL_rasterinfo_get_raster_id(raster, &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(VL_rasterinfo_get_rascol_id(raster, &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(VL_rasterinfo_get_description(raster, description), 0);
  EXPECT_STREQ(description, "");

  EXPECT_EQ(VL_rasterinfo_set_rascol_id(raster, 0), -66);
  EXPECT_EQ(VL_rasterinfo_set_rascol_id(raster, -3), -66);
  EXPECT_EQ(VL_rasterinfo_set_rascol_id(raster, 1), 0);
  const std::string longest(63, 'd');
  EXPECT_EQ(VL_rasterinfo_set_description(raster, (longest + "d").c_str()), -66);
  EXPECT_EQ(VL_rasterinfo_set_description(raster, longest.c_str()), 0);
  EXPECT_EQ(VL_rasterinfo_get_description(raster, description), 0);
  EXPECT_EQ(description, longest);
  EXPECT_EQ(VL_rasterinfo_set_description(raster, nullptr), -65);

  VL_RASTERINFO other_kind{};
  std::memcpy(other_kind.tag, "BnD", 4);
  EXPECT_EQ(VL_rasterinfo_duplicate(raster, &other_kind), -245);
  EXPECT_EQ(other_kind.rastercolumn_id, 0);
  VL_RASTERINFO *copy = nullptr;
  ASSERT_EQ(VL_rasterinfo_create(&copy), 0);
  ASSERT_EQ(VL_rasterinfo_duplicate(raster, copy), 0);
  EXPECT_EQ(std::memcmp(copy, raster, sizeof *raster), 0);
  VL_rasterinfo_free(copy);
  VL_rasterinfo_free(raster);
}

TEST(RasterRecord, FreeLeavesARecordWithoutTheLiveTag)
{
  ListedConnection listed;
  VL_RASTERINFO untagged{};
  untagged.raster_id = 7;
  VL_rasterinfo_free(&untagged); // a stack record: freeing it would crash
  VL_rasterinfo_free(nullptr);
  EXPECT_EQ(untagged.raster_id, 7);
  VL_RASCONSTRAINT constraint{};
  VL_rasconstraint_free(&constraint);
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "dNb", 4);
  VL_rasbandinfo_free(&band);
  SUCCEED();
}

struct Constraint {
  VL_RASCONSTRAINT *record = nullptr;
  Constraint()
  {
    EXPECT_EQ(VL_rasconstraint_create(&record), 0);
  }
  ~Constraint()
  {
    VL_rasconstraint_free(record);
  }
  std::vector<int32_t> bands() const
  {
    if (record->num_bands < 1)
      return {};
    return {record->band_list, record->band_list + record->num_bands};
  }
};

TEST(RasterConstraint, BandListsAreCheckedWholeBeforeTheyReplaceTheOldOne)
{
  ListedConnection listed;
  Constraint c;
  const int32_t ordered[] = {3, 1, 2};
  ASSERT_EQ(VL_rasconstraint_set_bands(c.record, 3, ordered), 0);
  struct Case {
    int32_t count;
    std::vector<int32_t> numbers;
    bool null_list;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {3, {1, 2, 1}, false, -258}, {3, {2, 2, 1}, false, -258}, {0, {1}, false, -66},  {2, {1, 0}, false, -66},
      {2, {2, -1}, false, -66},    {0, {}, true, -66},    {2, {}, true, -65},
      {-1, {}, true, -66},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(VL_rasconstraint_set_bands(c.record, k.count, k.null_list ? nullptr : k.numbers.data()),
              k.status)
        << k.count;
    EXPECT_EQ(c.bands(), (std::vector<int32_t>{3, 1, 2}));
  }
  const int32_t one[] = {4};
  ASSERT_EQ(VL_rasconstraint_set_bands(c.record, 1, one), 0);
  EXPECT_EQ(c.bands(), std::vector<int32_t>{4});
}

TEST(RasterConstraint, LevelEnvelopeAndInterleaveTakeTheirRangesAndResetRestoresANewOne)
{
  ListedConnection listed;
  Constraint c;
  EXPECT_EQ(VL_rasconstraint_set_level(c.record, -1), -66);
  EXPECT_EQ(VL_rasconstraint_set_level(c.record, 3), 0);
  EXPECT_EQ(VL_rasconstraint_set_envelope(c.record, 2, 0, 1, 5), -66);
  EXPECT_EQ(VL_rasconstraint_set_envelope(c.record, -1, 0, 1, 5), -66);
  EXPECT_EQ(c.record->has_envelope, 0);
  EXPECT_EQ(VL_rasconstraint_set_envelope(c.record, 0, 0, 0, 0), 0);
  EXPECT_EQ(c.record->has_envelope, 1);
  EXPECT_EQ(VL_rasconstraint_set_interleave(c.record, -7), 0);
  EXPECT_EQ(c.record->interleave, -7);
  const int32_t bands[] = {2, 5};
  ASSERT_EQ(VL_rasconstraint_set_bands(c.record, 2, bands), 0);

  EXPECT_EQ(VL_rasconstraint_reset(nullptr), -65);
  ASSERT_EQ(VL_rasconstraint_reset(c.record), 0); // the list released: a leak would show
  VL_RASCONSTRAINT fresh{};
  std::memcpy(fresh.tag, "FtR", 4);
  fresh.num_bands = -1;
  fresh.interleave = 2;
  EXPECT_EQ(std::memcmp(c.record, &fresh, sizeof fresh), 0);
  VL_RASCONSTRAINT untagged{};
  EXPECT_EQ(VL_rasconstraint_set_level(&untagged, 1), -262);
  EXPECT_EQ(VL_rasconstraint_reset(&untagged), -262);
}

// The bytes a native channel carries for a constraint.
std::string native_image(const VL_RASCONSTRAINT &constraint)
{
  SocketPair pair;
  SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
  EXPECT_EQ(SO_write_rasconstraint(out, &constraint), 0);
  EXPECT_EQ(SO_flush(out), 0);
  SO_destroy(out);
  std::string bytes(static_cast<size_t>(SocketPair::waiting(pair.far)), '\0');
  EXPECT_EQ(read(pair.far, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  return bytes;
}

std::string le32(int32_t value)
{
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

TEST(RasterConstraint, ItsNativeImageIsFortyBytesThenTheBandNumbers)
{
  ListedConnection listed;
  Constraint c;
  const std::string fresh = std::string("FtR\0", 4) + le32(0) + le32(-1) + le32(0) + le32(0) +
                            le32(0) + le32(0) + le32(0) + le32(0) + le32(2);
  EXPECT_EQ(native_image(*c.record), fresh);
  const int32_t bands[] = {2, 1};
  ASSERT_EQ(VL_rasconstraint_set_bands(c.record, 2, bands), 0);
  ASSERT_EQ(VL_rasconstraint_set_level(c.record, 1), 0);
  ASSERT_EQ(VL_rasconstraint_set_envelope(c.record, 1, 2, 3, 4), 0);
  const std::string image = native_image(*c.record);
  ASSERT_EQ(image.size(), 48u);
  EXPECT_EQ(image.substr(4, 8), le32(1) + le32(2));
  EXPECT_EQ(image.substr(16), le32(1) + le32(1) + le32(2) + le32(3) + le32(4) + le32(2) +
                                  le32(2) + le32(1));
}

} // namespace raster_info_record_test
