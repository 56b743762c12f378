// The change stamps of the server cache on the live cluster: kept while
// the time of last change is past, moved at every refresh while it is not.
#include <gtest/gtest.h>

#include "runtime/server_cache/tests/database/stamped_server.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_smstamps.h"

namespace vlmdb::test
{
namespace
{

class ChangeStamps : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &instance, nullptr),
              0);
  }
  void TearDown() override
  {
    DB_instance_close(instance);
  }
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
};

TEST_F(ChangeStamps, AStampMovesAtEveryRefreshUntilTheSecondOfTheLastChangeIsPast)
{
  const struct {
    const char *table;
    uint32_t (*stamp)(SM_SERVER *);
  } cases[] = {{"LAYERS", SM_layer_change_stamp},
               {"TABLE_REGISTRY", SM_registration_change_stamp},
               {"VLM_XML_COLUMNS", SM_xml_change_stamp},
               {"RASTER_COLUMNS", SM_rastercolumn_change_stamp}};
  for (const auto &c : cases) {
    StampedServer s(instance);
    ASSERT_EQ(superuser(stamp_past_sql(c.table)), c.table);
    const uint32_t past = c.stamp(&s.server);
    EXPECT_NE(past, 0u) << c.table;
    EXPECT_EQ(c.stamp(&s.server), past) << c.table;

    ASSERT_EQ(superuser(stamp_ahead_sql(c.table)), c.table);
    const uint32_t ahead = c.stamp(&s.server);
    EXPECT_NE(ahead, past) << c.table;
    const uint32_t again = c.stamp(&s.server);
    EXPECT_NE(again, ahead) << c.table << ": a change may have come in the same second";

    // Read no more often than the refresh interval: the stamp stays.
    s.server.refresh_interval = 3600;
    EXPECT_EQ(c.stamp(&s.server), again) << c.table;
  }
}

TEST_F(ChangeStamps, WithoutRefreshesAStampStays)
{
  StampedServer s(instance);
  s.server.refresh_interval = -1;
  ASSERT_EQ(superuser(stamp_ahead_sql("LAYERS")), "LAYERS");
  const uint32_t first = SM_layer_change_stamp(&s.server);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(SM_layer_change_stamp(&s.server), first);
}

} // namespace
} // namespace vlmdb::test
