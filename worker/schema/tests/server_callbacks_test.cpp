#include <gtest/gtest.h>

#include <cstdlib>

#include "schema/registry.h"
#include "schema/server_callbacks.h"

namespace
{

TEST(ServerCallbacks, RegistrationLookUpsRefuseMissingArguments)
{
  Server_Connection conn{};
  VL_REGINFO reg{};
  reg.reg_id = 42;
  EXPECT_EQ(server_registration_get_by_name(&conn, "T", &reg), -66); // no registry
  EXPECT_EQ(reg.reg_id, 42);
  Registration_Cache *cache = nullptr;
  ASSERT_EQ(registry_create(&conn, &cache), 0);
  conn.registry = cache;
  EXPECT_EQ(server_registration_get_by_name(&conn, nullptr, &reg), -66);
  EXPECT_EQ(server_registration_get_by_name(&conn, "T", nullptr), -66);
  EXPECT_EQ(server_registration_get_by_id(&conn, 1, nullptr), -66);
  EXPECT_EQ(server_registration_get_by_id(&conn, 0, &reg), -219);
  EXPECT_EQ(reg.reg_id, 42);
  registry_free(cache);
}

TEST(ServerCallbacks, ProcessRecordsNeedAnOutPointer)
{
  Server_Connection conn{};
  EXPECT_EQ(server_pinfo_find_own(&conn, nullptr), -66);
  EXPECT_EQ(server_pinfo_find_by_id(&conn, 3, nullptr), -66);
}

TEST(ServerCallbacks, RegisteredColumnsWithoutANameAreRefused)
{
  Server_Connection conn{};
  int16_t count = 5;
  void *list = &conn;
  EXPECT_EQ(server_registered_column_get_list(&conn, nullptr, &list, &count), -66);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
}

TEST(ServerCallbacks, DiscardingBitmapsEmptiesTheCache)
{
  Server_Connection conn{};
  server_discard_cached_bitmaps(&conn);
  EXPECT_EQ(conn.bitmap_count, 0);
  EXPECT_EQ(conn.bitmap_scratch_size, 0);
  for (int i = 0; i < 2; ++i) {
    auto *node = static_cast<SV_BITMAP_NODE *>(std::calloc(1, sizeof(SV_BITMAP_NODE)));
    node->bitmap = VLS_Bitmap_Create(64, 0);
    node->next = conn.bitmaps;
    conn.bitmaps = node;
    ++conn.bitmap_count;
  }
  conn.bitmap_scratch = std::malloc(16);
  conn.bitmap_scratch_size = 16;
  server_discard_cached_bitmaps(&conn);
  EXPECT_EQ(conn.bitmaps, nullptr);
  EXPECT_EQ(conn.bitmap_scratch, nullptr);
  EXPECT_EQ(conn.bitmap_count, 0);
  EXPECT_EQ(conn.bitmap_scratch_size, 0);
}

TEST(ServerCallbacks, FillPutsTheConnectionAndOperationsInTheirWords)
{
  Server_Connection conn{};
  DB_INSTANCE_INIT init{};
  server_callbacks_fill(&init, &conn);
  void **words = reinterpret_cast<void **>(&init);
  EXPECT_EQ(words[0], &conn);
  for (int word : {3, 4, 5, 6, 7, 8, 140, 141, 142, 143, 144, 145, 146})
    EXPECT_NE(words[word], nullptr) << word;
  for (int word : {1, 2, 9, 10, 11, 138, 139, 147})
    EXPECT_EQ(words[word], nullptr) << word;
}

} // namespace
