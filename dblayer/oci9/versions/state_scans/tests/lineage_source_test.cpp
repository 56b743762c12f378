#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scan_record.h"
#include "vlm_compressed_feature.h"

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes buffer_of(const std::vector<int32_t> &ids)
{
  unsigned char *lineage = nullptr;
  EXPECT_EQ(db_make_lineage_buffer(ids.data(), static_cast<int32_t>(ids.size()), &lineage), 0);
  int32_t length = 0;
  const unsigned char *first = VLS_decode_varLONG(lineage, &length);
  Bytes bytes(static_cast<const unsigned char *>(lineage), first + length);
  std::free(lineage);
  return bytes;
}

TEST(LineageBuffer, TheLengthThenTheIdsAsVariableLengthIntegers)
{
  EXPECT_EQ(buffer_of({}), (Bytes{0x00}));
  EXPECT_EQ(buffer_of({0}), (Bytes{0x01, 0x00}));
  EXPECT_EQ(buffer_of({0, 2}), (Bytes{0x02, 0x00, 0x02}));
  EXPECT_EQ(buffer_of({0, 100}), (Bytes{0x03, 0x00, 0xA4, 0x01}));
}

TEST(LineageBlock, FitsOnlyWhenItsLengthAndIdsLieWithinTheBytes)
{
  struct Case {
    Bytes bytes;
    int32_t count;
    bool fits;
  };
  const Case cases[] = {
      {{0x00}, 0, true},
      {{0x02, 0x00, 0x02}, 2, true},
      {{0x03, 0x00, 0xA4, 0x01}, 2, true},
      {{0x02, 0x00, 0x02}, 3, false}, // more ids than the length holds
      {{0x03, 0x00, 0x02}, 2, false}, // a length past the bytes
      {{0x02, 0x00, 0x82}, 2, false}, // an id that does not end
      {{0x80}, 0, false},             // a length that does not end
      {{0x41, 0x00}, 0, false},       // a negative length
      {{}, 0, false},
      {{0x01, 0x00}, -1, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(db_lineage_block_fits(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.count),
              c.fits)
        << c.bytes.size() << " bytes, " << c.count << " ids";
  }
}

class LineageCacheLookups : public ::testing::Test
{
protected:
  void SetUp() override
  {
    StatesTableScan *scan = db_state_scan_record(instance.get());
    ASSERT_NE(scan, nullptr);
    scan->cache.names = {0, 0, 3, 3, 3};
    scan->cache.ids = {0, 5, 0, 2, 7};
    scan->cache.loaded = true;
  }
  void TearDown() override
  {
    delete instance->state_scan;
  }
  // The lineage of the state as its ids, or the status as the only entry.
  std::vector<int32_t> lineage(int32_t name, int32_t state)
  {
    unsigned char *buffer = nullptr;
    int32_t count = -1;
    const int32_t status = db_lineage_cache_get(instance.get(), name, state, &buffer, &count);
    if (status != 0)
      return {status};
    std::vector<int32_t> ids;
    int32_t length = 0;
    const unsigned char *next = VLS_decode_varLONG(buffer, &length);
    for (int32_t i = 0; i < count; ++i) {
      int32_t id = 0;
      next = VLS_decode_varLONG(next, &id);
      ids.push_back(id);
    }
    std::free(buffer);
    return ids;
  }
  int32_t cursor()
  {
    return instance->state_scan->cache.cursor;
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
};

TEST_F(LineageCacheLookups, TheCursorStaysAtTheFirstEntryOfTheLineageFoundLast)
{
  EXPECT_EQ(lineage(3, 7), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(cursor(), 2);
  EXPECT_EQ(lineage(0, 5), (std::vector<int32_t>{0}));
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(lineage(3, 4), (std::vector<int32_t>{-172}));
  EXPECT_EQ(lineage(3, 0), (std::vector<int32_t>{}));
  EXPECT_EQ(lineage(9, 0), (std::vector<int32_t>{-172}));
  db_rewind_lineage_cache(instance.get());
  EXPECT_EQ(cursor(), 0);
  db_free_lineage_cache(instance.get());
  EXPECT_EQ(lineage(3, 7), (std::vector<int32_t>{-1}));
}

} // namespace
