#include <gtest/gtest.h>

#include <string>

#include "core/systables/systab_config.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/fresh_database.h"
#include "vlm_dbsetup.h"

namespace
{

using vlmdb::test::open_admin;
using vlmdb::test::superuser;

TEST(DbtuneTable, MadeWithItsGrantThenRefusedWhenPresent)
{
  superuser("DROP TABLE IF EXISTS vlm.dbtune");
  vlmdb::test::CapturedLog log;
  auto admin = open_admin(log.get());
  ASSERT_TRUE(admin);
  ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), "dbtune.vlm", nullptr), 0);
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', 'vlm.dbtune', 'SELECT')"), "t");
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_indexes WHERE schemaname = 'vlm' AND indexname = "
                      "'dbtune_uk'"),
            "1");

  EXPECT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr), -51);
  EXPECT_NE(log.text().find("Error creating dbtune table: -51\n"), std::string::npos);
}

TEST(DbtuneTable, ConfiguredClausesAreUsed)
{
  superuser("DROP TABLE IF EXISTS vlm.dbtune");
  auto admin = open_admin();
  ASSERT_TRUE(admin);
  static DB_SYSTAB_CONFIG config{};
  config.hit_count = 100;
  // A clause the database refuses shows that the record's clause is used.
  std::snprintf(config.clauses[DB_SYSTAB_B_STORAGE], DB_SYSTAB_CLAUSE_SIZE, "NOT A CLAUSE");
  EXPECT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, &config), -51);
  config.clauses[DB_SYSTAB_B_STORAGE][0] = '\0';
  EXPECT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, &config), 0);
}

} // namespace
