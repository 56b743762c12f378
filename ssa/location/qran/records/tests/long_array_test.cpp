#include "container/metafile.h"
#include "memory/block_lock.h"
#include "records/long_array.h"
#include "status/qran_status.h"
#include "street_writer.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

namespace
{

using namespace qran_test;

TEST(QranLongArray, EntriesOfAWholeFile)
{
  VlmTempFolder folder("qran-long-array");
  Bytes entries;
  for (uint32_t value : {7u, 0xFFFFFFFEu, 300u})
    PutU32(entries, value);
  entries.push_back(1); // a partial entry is not counted
  const std::string path = folder.file("zones.qran");
  ASSERT_TRUE(ContainerWriter().AddInternal(9, "ZoneBox", entries).Write(path));
  CQRANGenMetafile container(nullptr, path);
  CLongArray array(container.GetFile("ZoneBox", 9, kBufferedStyle, true));
  EXPECT_EQ(array.Count(), 3u);
  {
    BlockLock lock(array);
    EXPECT_EQ(array[0], 7u);
    EXPECT_EQ(array[1], 0xFFFFFFFEu);
    EXPECT_EQ(array[2], 300u);
    try {
      array[3];
      ADD_FAILURE();
    } catch (const CQranX &raised) {
      EXPECT_EQ(raised.extended, 44);
      EXPECT_EQ(raised.info, 3);
      EXPECT_STREQ(raised.text, "info1: 3, info2: 3");
    }
  }
  // Unlocked, no element is reachable.
  EXPECT_THROW(array[0], CQranX);
}

} // namespace
