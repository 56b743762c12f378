// The versions, states and modified-tables tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/systables/systab_config.h"
#include "core/systables/tests/database/admin_fixture.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class VersionsStates : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
  }
  Admin admin;
  DB_SYSTAB_CONFIG config{};
};

TEST_F(VersionsStates, CreatedWithTheirFirstRows)
{
  EXPECT_EQ(DB_instance_versions_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_versions_table_create(admin.get(), &config), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT name || '/' || owner || '/' || version_id || '/' || status || "
                         "'/' || state_id || '/' || description || '/' || NVL(parent_name, "
                         "'none') FROM VLM.versions"),
            "DEFAULT/VLM/1/1/0/Instance default version./none");
  EXPECT_EQ(DB_instance_versions_table_exists(admin.get()), 0) << admin.log();

  ASSERT_EQ(DB_instance_states_table_create(admin.get(), &config), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT state_id || '/' || owner || '/' || parent_state_id || '/' || "
                         "lineage_name || '/' || NVL2(closing_time, 'closed', 'open') FROM "
                         "VLM.states"),
            "0/VLM/0/0/closed");
  EXPECT_EQ(admin.scalar("SELECT VLM.state_id_generator_nc.NEXTVAL FROM dual"), "1");
  EXPECT_EQ(DB_instance_states_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(DB_instance_states_constraint_exists(admin.get()), 0);

  EXPECT_EQ(DB_instance_modified_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_modified_table_create(admin.get(), &config), 0) << admin.log();
  EXPECT_EQ(DB_instance_modified_table_exists(admin.get()), 0);
  EXPECT_EQ(DB_instance_modified_table_upgrade(admin.get()), 0);

  int32_t id = -1;
  EXPECT_EQ(DB_instance_get_max_version_id(admin.get(), &id), 0);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(DB_instance_get_max_state_id(admin.get(), &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(DB_instance_get_max_locator_id(admin.get(), &id), -37);
  ASSERT_EQ(admin.run("CREATE TABLE metadata (record_id INTEGER)"), 0);
  id = -1;
  EXPECT_EQ(DB_instance_get_max_metadata_id(admin.get(), &id), 0);
  EXPECT_EQ(id, 0);
}

TEST_F(VersionsStates, Release80VersionsAreConverted)
{
  ASSERT_EQ(admin.run("CREATE TABLE versions (name VARCHAR2(32) NOT NULL, owner VARCHAR2(32) NOT "
                      "NULL, status INTEGER NOT NULL, state_id INTEGER NOT NULL, description "
                      "VARCHAR2(65), parent_name VARCHAR2(32), parent_owner VARCHAR2(32), "
                      "creation_time DATE NOT NULL, CONSTRAINT versions_uk UNIQUE (name, owner))"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO versions VALUES ('A', 'BOB', 1, 0, NULL, NULL, NULL, SYSDATE)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO versions VALUES ('B', 'BOB', 1, 0, NULL, 'A', 'BOB', SYSDATE)"),
            0);
  EXPECT_EQ(DB_instance_versions_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT name || '/' || version_id || '/' || NVL(TO_CHAR("
                         "parent_version_id), 'none') FROM VLM.versions ORDER BY name"),
            "A/1/none,B/2/1");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables WHERE table_name = "
                         "'VERSIONS_80_TEMP'"),
            "0");
}

TEST_F(VersionsStates, FailedConversionIsReturnedAndKeepsTheOldRows)
{
  // No versions_uk to drop: the conversion stops there.
  ASSERT_EQ(admin.run("CREATE TABLE versions (name VARCHAR2(32) NOT NULL, owner VARCHAR2(32))"), 0);
  ASSERT_EQ(admin.run("INSERT INTO versions VALUES ('A', 'BOB')"), 0);
  EXPECT_EQ(DB_instance_versions_table_exists(admin.get()), -51);
  EXPECT_EQ(admin.scalar("SELECT name FROM VLM.versions_80_temp"), "A");
}

TEST_F(VersionsStates, VersionsWithoutIdsGetThem)
{
  ASSERT_EQ(admin.run("CREATE TABLE versions (name VARCHAR2(64) NOT NULL, owner VARCHAR2(32) NOT "
                      "NULL, status INTEGER NOT NULL, state_id INTEGER NOT NULL, description "
                      "VARCHAR2(65), parent_name VARCHAR2(64), parent_owner VARCHAR2(32), "
                      "creation_time DATE NOT NULL)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO versions VALUES ('A', 'BOB', 1, 0, NULL, NULL, NULL, SYSDATE)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO versions VALUES ('B', 'BOB', 1, 0, NULL, 'A', 'BOB', SYSDATE)"),
            0);
  EXPECT_EQ(DB_instance_versions_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT name || '/' || version_id || '/' || NVL(TO_CHAR("
                         "parent_version_id), 'none') FROM VLM.versions ORDER BY name"),
            "A/1/none,B/2/1");
}

TEST_F(VersionsStates, StateSequenceFollowsTheOlderOne)
{
  ASSERT_EQ(admin.run("CREATE TABLE states (state_id INTEGER NOT NULL, owner VARCHAR2(32), "
                      "creation_time DATE, closing_time DATE, parent_state_id INTEGER, "
                      "lineage_length INTEGER NOT NULL)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO states (state_id, lineage_length) VALUES (80, 1)"), 0);
  ASSERT_EQ(admin.run("CREATE SEQUENCE state_id_generator START WITH 120"), 0);
  EXPECT_EQ(DB_instance_states_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT VLM.state_id_generator_nc.NEXTVAL FROM dual"), "120");
  // lineage_length now allows nulls.
  EXPECT_EQ(admin.run("INSERT INTO states (state_id) VALUES (81)"), 0);
  EXPECT_EQ(DB_instance_states_constraint_exists(admin.get()), -64);
  EXPECT_EQ(DB_instance_states_table_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_states_table_upgrade(admin.get()), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'STATES' AND "
                         "column_name = 'LINEAGE_LENGTH'"),
            "0");
}

TEST_F(VersionsStates, VersionNamesMadeUnique)
{
  ASSERT_EQ(DB_instance_versions_table_create(admin.get(), &config), 0) << admin.log();
  VL_VERSIONINFO version{};
  std::strcpy(version.name, "DEFAULT");
  std::strcpy(version.owner, "VLM");
  version.version_id = 2;
  char name[sizeof version.name + 2] = {};
  EXPECT_EQ(DB_versions_def_insert(admin.get(), &version, 0, name), -51);
  EXPECT_EQ(DB_versions_def_insert(admin.get(), &version, 1, name), 0) << admin.log();
  EXPECT_STREQ(name, "DEFAULT01");
  version.version_id = 3;
  EXPECT_EQ(DB_versions_def_insert(admin.get(), &version, 1, name), 0);
  EXPECT_STREQ(name, "DEFAULT02");
}

} // namespace
} // namespace vlmdb::test
