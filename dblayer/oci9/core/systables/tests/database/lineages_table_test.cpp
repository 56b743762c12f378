// The state lineages table built from the states.
#include <gtest/gtest.h>

#include <string>

#include "core/systables/systab_config.h"
#include "core/systables/tests/database/admin_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

class LineagesTable : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
    ASSERT_EQ(DB_instance_states_table_create(admin.get(), &config), 0) << admin.log();
  }
  void add_state(int32_t id, int32_t parent)
  {
    ASSERT_EQ(admin.run("INSERT INTO states VALUES (" + std::to_string(id) +
                        ", 'VLM', SYSDATE, "
                        "NULL, " +
                        std::to_string(parent) + ", " + std::to_string(id) + ")"),
              0);
  }
  std::string rows()
  {
    return admin.column("SELECT '(' || lineage_name || ',' || lineage_id || ')' FROM "
                        "VLM.state_lineages ORDER BY lineage_name, lineage_id");
  }
  Admin admin;
  DB_SYSTAB_CONFIG config{};
};

TEST_F(LineagesTable, RowsFromTheParentage)
{
  add_state(1, 0);
  add_state(2, 1);
  add_state(3, 0);
  EXPECT_EQ(DB_instance_lineages_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 0), 0) << admin.log();
  EXPECT_EQ(rows(), "(0,0),(2,0),(2,1),(2,2),(3,0),(3,3)");
  // Each state's lineage name is its smallest lineage.
  EXPECT_EQ(admin.column("SELECT state_id || ':' || lineage_name FROM VLM.states ORDER BY "
                         "state_id"),
            "0:0,1:2,2:2,3:3");
  // Already complete: nothing more.
  EXPECT_EQ(DB_instance_lineages_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.state_lineages"), "6");
  EXPECT_EQ(DB_instance_lineages_convert_iot_table(admin.get()), 0);
}

TEST_F(LineagesTable, BaseStateAlone)
{
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 0), 0) << admin.log();
  EXPECT_EQ(rows(), "(0,0)");
}

TEST_F(LineagesTable, JustCreatedStatesGetTheBaseRowThroughTheCheck)
{
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 1), 0) << admin.log();
  EXPECT_EQ(rows(), "(0,0)");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_indexes WHERE index_name = 'LINEAGE_ID_IDX2'"),
            "1");
}

TEST_F(LineagesTable, SixHundredRowsInThreeExecutions)
{
  // A chain of states 0 to 598: 599 rows of the leaf, and the base row.
  superuser("INSERT INTO vlm.states (state_id, owner, creation_time, parent_state_id, "
            "lineage_name) SELECT g, 'VLM', now(), g - 1, g FROM generate_series(1, 598) g");
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 0), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.state_lineages"), "600");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.state_lineages WHERE lineage_name = 598"),
            "599");
}

TEST_F(LineagesTable, OlderTableKeptAsideAndDropped)
{
  ASSERT_EQ(admin.run("CREATE TABLE state_lineages (lineage_name INTEGER, lineage_id INTEGER)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO state_lineages VALUES (7, 7)"), 0);
  add_state(1, 0);
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 1, 0), 0) << admin.log();
  EXPECT_EQ(rows(), "(0,0),(1,0),(1,1)");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables WHERE table_name = "
                         "'STATE_LINEAGES_OLD'"),
            "0");
}

TEST_F(LineagesTable, MissingParentFallsBackToTheOlderLineages)
{
  add_state(1, 5);
  add_state(5, 0);
  // The current layout keeps no lineage in its rows: the fallback fails.
  EXPECT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 0), -51);
  EXPECT_NE(admin.log().find("State Id 1's parent state ID 5 not found, fallingback to old lineage "
                             "information to create STATE_LINEAGES.\n"),
            std::string::npos);
  EXPECT_EQ(DB_instance_lineages_table_exists(admin.get()), -37);

  // An older layout's rows carry their lineage: state 1's stored lineage
  // {0} gives it the parent 0.
  ASSERT_EQ(admin.run("ALTER TABLE states ADD (lineage_length INTEGER, lineage LONG RAW)"), 0);
  superuser("UPDATE vlm.states SET lineage_length = 0, lineage = decode('00', 'hex') WHERE "
            "state_id = 0; UPDATE vlm.states SET lineage_length = 1, lineage = decode('0100', "
            "'hex') WHERE state_id IN (1, 5)");
  ASSERT_EQ(DB_instance_lineages_table_create(admin.get(), &config, 0, 0), 0) << admin.log();
  EXPECT_EQ(rows(), "(0,0),(1,0),(1,1),(5,0),(5,5)");
}

} // namespace
} // namespace vlmdb::test
