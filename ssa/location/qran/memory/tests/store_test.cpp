#include "memory/mem_pool.h"
#include "memory/store_array.h"
#include "memory/store_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

TEST(QranStoreBuf, HandlesNamePoolAndOffset)
{
  CStoreBuf store(16);
  const uint32_t first = store.Store("abcdef", 7);
  const uint32_t second = store.Store("xyz", 4);
  const uint32_t third = store.Store("0123456789", 11); // no room left in pool 0
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 7u << 16);
  EXPECT_EQ(third, 1u);
  const uint32_t large = store.Store(std::string(40, 'L').c_str(), 41);
  EXPECT_EQ(large, 2u);
  EXPECT_EQ(store.PoolCount(), 3u);
  EXPECT_EQ(store.ItemCount(), 4u);
  EXPECT_EQ(store.TotalBytes(), 63u);

  ASSERT_TRUE(store.LockAll());
  EXPECT_STREQ(reinterpret_cast<char *>(store.GetObject(second)), "xyz");
  EXPECT_STREQ(reinterpret_cast<char *>(store.GetObject(third)), "0123456789");
  EXPECT_EQ(store.GetChar(7), 'x');
  EXPECT_EQ(store.GetChar(11), '0');
  EXPECT_EQ(store.GetChar(63), -1);
  EXPECT_EQ(store.GetObject(9u), nullptr);        // no such pool
  EXPECT_EQ(store.GetObject(20u << 16), nullptr); // past the used bytes

  store.UnlockObject(second);
  EXPECT_EQ(store.GetObject(second), nullptr);
  EXPECT_TRUE(store.LockObject(second));
  EXPECT_NE(store.GetObject(second), nullptr);

  store.Cleanup();
  EXPECT_EQ(store.PoolCount(), 0u);
  EXPECT_FALSE(store.LockAll());
}

TEST(QranStoreBuf, OffsetsBeyondSixteenBitsGoToANewPool)
{
  CStoreBuf store(70000);
  const std::vector<char> chunk(65535, 'a');
  EXPECT_EQ(store.Store(chunk.data(), 65535), 0u);
  EXPECT_EQ(store.Store("b", 1), 65535u << 16);
  // Offset 65536 does not fit a handle: the item goes to pool 1.
  EXPECT_EQ(store.Store("c", 1), 1u);
  ASSERT_TRUE(store.LockAll());
  EXPECT_EQ(*store.GetObject(1u), 'c');
}

class Names : public CMemPoolOwner
{
public:
  explicit Names(CMemPool &pool) : pool_(pool) {}
  void Load() override
  {
    ++loads;
    handle = pool_.Store().Store("zone", 5);
  }
  CMemPool &pool_;
  int loads = 0;
  uint32_t handle = kNoStoreHandle;
};

TEST(QranMemPool, OwnerFillsThePoolAtTheFirstLock)
{
  struct Fixture {
    CMemPool pool{names, 16384};
    Names names{pool};
  } f;
  EXPECT_FALSE(f.pool.Valid());
  ASSERT_TRUE(f.pool.LockFilled());
  EXPECT_STREQ(reinterpret_cast<char *>(f.pool.Store().GetObject(f.names.handle)), "zone");
  f.pool.Unlock();
  EXPECT_EQ(f.pool.Store().GetObject(f.names.handle), nullptr);
  ASSERT_TRUE(f.pool.LockFilled());
  EXPECT_EQ(f.names.loads, 1);
  EXPECT_STREQ(reinterpret_cast<char *>(f.pool.Store().GetObject(f.names.handle)), "zone");
}

TEST(QranStoreArray, PagesArePowersOfTwoAndElementsStayPut)
{
  struct Case {
    uint32_t element_size;
    uint32_t page_bytes;
    uint32_t per_page;
  };
  for (const Case &c : {Case{4, 256, 128}, Case{4, 252, 64}, Case{16, 8, 2}, Case{6, 100, 32}}) {
    CStoreArray array(c.element_size, 4, c.page_bytes);
    EXPECT_EQ(array.ElementsPerPage(), c.per_page) << c.page_bytes;
    EXPECT_EQ(array.PageBytes(), c.per_page * c.element_size);
  }

  CStoreArray array(sizeof(int32_t), 1, 8); // 4 elements a page
  std::vector<int32_t *> addresses;
  for (int32_t i = 0; i < 11; ++i)
    addresses.push_back(static_cast<int32_t *>(array.Append(&i)));
  EXPECT_EQ(array.Count(), 11u);
  for (int32_t i = 0; i < 11; ++i) {
    EXPECT_EQ(array.At(static_cast<uint32_t>(i)), addresses[static_cast<size_t>(i)]);
    EXPECT_EQ(*addresses[static_cast<size_t>(i)], i);
  }
  EXPECT_EQ(array.At(11), nullptr);
}

} // namespace
