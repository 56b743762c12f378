// Registrations read by id and by name on the live cluster.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cache/cursor_cache.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "vlm_dbregistry.h"

namespace vlmdb::test
{
namespace
{

class RegistryLookup : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    c.open_test_user();
  }
  Instance c;
};

TEST_F(RegistryLookup, ARowFillsTheRecordAndNullsTakeTheirDefaults)
{
  register_table(5, test_user(), "PARCELS", 0x1002,
                 "'OBJECTID', 'land parcels', 'DEFAULTS', 100, 'PARCELS_MV'");
  register_table(6, test_user(), "ROADS", 4, "NULL, NULL, NULL, NULL, NULL");
  VL_REGINFO r;
  std::memset(&r, 0x5a, sizeof r);
  ASSERT_EQ(DBS_registration_get_by_id(c.get(), 5, &r), 0) << c->error.err_msg2;
  EXPECT_STREQ(r.tag, "ReG");
  EXPECT_EQ(r.reg_id, 5);
  EXPECT_STREQ(r.owner, test_user());
  EXPECT_STREQ(r.table_name, "PARCELS");
  EXPECT_STREQ(r.rowid_column, "OBJECTID");
  EXPECT_STREQ(r.description, "land parcels");
  EXPECT_EQ(r.flags, 0x1002);
  EXPECT_EQ(r.registration_date, 1000u);
  EXPECT_STREQ(r.config_keyword, "DEFAULTS");
  EXPECT_EQ(r.minimum_id, 100u);
  EXPECT_STREQ(r.imv_view_name, "PARCELS_MV");
  EXPECT_STREQ(r.database, "");
  EXPECT_EQ(r.privileges, 0);

  std::memset(&r, 0x5a, sizeof r);
  ASSERT_EQ(DBS_registration_get_by_id(c.get(), 6, &r), 0);
  EXPECT_STREQ(r.rowid_column, "");
  EXPECT_STREQ(r.description, "");
  EXPECT_STREQ(r.config_keyword, "");
  EXPECT_EQ(r.minimum_id, 1u);
  EXPECT_STREQ(r.imv_view_name, "");
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_REGISTRY_BY_ID].hits, 2);
}

TEST_F(RegistryLookup, LongDescriptionsAreCutTo63Characters)
{
  for (int32_t length : {64, 65}) {
    superuser("DELETE FROM vlm.table_registry");
    register_table(9, test_user(), "PARCELS", 2,
                   "'OBJECTID', '" + std::string(length, 'd') + "', NULL, NULL, NULL");
    VL_REGINFO r{};
    ASSERT_EQ(DBS_registration_get_by_id(c.get(), 9, &r), 0) << c->error.err_msg2;
    EXPECT_EQ(std::string(r.description), std::string(63, 'd'));
    EXPECT_STREQ(r.tag, "ReG");
  }
}

TEST_F(RegistryLookup, ByNameQualifiedOrBareGivesTheSameRecord)
{
  register_table(5, test_user(), "PARCELS", 2);
  register_table(6, "OTHER", "PARCELS", 2);
  VL_REGINFO bare{}, qualified{}, other{};
  ASSERT_EQ(DBS_registration_get_by_name(c.get(), "parcels", &bare), 0) << c->error.err_msg2;
  ASSERT_EQ(DBS_registration_get_by_name(c.get(), (std::string(test_user()) + ".PARCELS").c_str(),
                                         &qualified),
            0);
  EXPECT_EQ(std::memcmp(&bare, &qualified, sizeof bare), 0);
  EXPECT_EQ(bare.reg_id, 5);
  ASSERT_EQ(DBS_registration_get_by_name(c.get(), "other.parcels", &other), 0);
  EXPECT_EQ(other.reg_id, 6);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_REGISTRY_BY_NAME].hits, 3);
}

TEST_F(RegistryLookup, AnUnregisteredTableGives220AndAClearedRecord)
{
  VL_REGINFO r;
  std::memset(&r, 0x5a, sizeof r);
  EXPECT_EQ(DBS_registration_get_by_name(c.get(), "NOWHERE", &r), -220);
  const VL_REGINFO cleared{};
  EXPECT_EQ(std::memcmp(&r, &cleared, sizeof r), 0);
  std::memset(&r, 0x5a, sizeof r);
  EXPECT_EQ(DBS_registration_get_by_id(c.get(), 404, &r), -220);
  EXPECT_EQ(std::memcmp(&r, &cleared, sizeof r), 0);
}

TEST_F(RegistryLookup, AMissingRegistryTableGives37)
{
  Instance admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  ASSERT_EQ(db_execute_ddlsql(admin.get(), "DROP TABLE table_registry", 1, DB_EXEC_COMMIT), 0);
  VL_REGINFO r{};
  EXPECT_EQ(DBS_registration_get_by_id(c.get(), 5, &r), -37);
  EXPECT_EQ(DBS_registration_get_by_name(c.get(), "PARCELS", &r), -37);
  recreate_table_registry();
}

} // namespace
} // namespace vlmdb::test
