// Schema changes of registered tables: the row-id column, grants, indexes
// and columns kept alike on the adds table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "versions/multiversion/tests/database/multiversion_fixture.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class RegisteredTableDdl : public MultiversionFixture
{
protected:
  void SetUp() override
  {
    MultiversionFixture::SetUp();
    db.sql("DROP VIEW parcels_v");
    db.sql("DROP TABLE parcels");
    ASSERT_EQ(db.sql("CREATE TABLE parcels (objectid INTEGER, owner_name VARCHAR2(20))"), 0);
    ASSERT_EQ(db.sql("INSERT INTO parcels VALUES (5, 'c'), (5, 'a'), (6, 'b')"), 0);
    ASSERT_EQ(db.sql("COMMIT"), 0);
    parcels = versioned_registration(kRegistration, "PARCELS", VL_REG_ROWID_SYSTEM);
    parcels.minimum_id = 40;
  }
  std::string ids()
  {
    return ordered_rows(db.get(), "parcels", "owner_name || '=' || objectid");
  }
  std::string indexes(const std::string &table)
  {
    return scalar(db.get(), "SELECT NVL(string_agg(index_name || ':' || uniqueness, ' ' ORDER "
                            "BY index_name), '-') FROM user_indexes WHERE table_name = '" +
                                table + "'");
  }
  std::string nullable(const std::string &table, const std::string &column)
  {
    return scalar(db.get(), "SELECT NVL(MAX(nullable), '-') FROM user_tab_columns WHERE "
                            "table_name = '" +
                                table + "' AND column_name = '" + column + "'");
  }
  VL_REGINFO parcels{};
  int32_t made = 0;
};

TEST_F(RegisteredTableDdl, AMissingRowIdColumnIsAddedNumberedAndIndexed)
{
  std::strcpy(parcels.rowid_column, "PARCEL_ID");
  ASSERT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0) << db->error.err_msg1;
  const std::string numbered = ordered_rows(db.get(), "parcels", "parcel_id || ''");
  EXPECT_EQ(numbered, "40 41 42");
  EXPECT_EQ(nullable("PARCELS", "PARCEL_ID"), "N");
  EXPECT_EQ(indexes("PARCELS"), "R7_VLM_ROWID_UK:UNIQUE");
}

TEST_F(RegisteredTableDdl, AnExistingColumnIsAdoptedOnlyAsItIs)
{
  // Duplicates are the caller's data: refused, nothing renumbered or kept.
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), -51);
  EXPECT_EQ(ids(), "a=5 b=6 c=5");
  EXPECT_EQ(indexes("PARCELS"), "-");
  // NULLs likewise: the unique index made for it goes again.
  ASSERT_EQ(db.sql("UPDATE parcels SET objectid = NULL WHERE owner_name = 'c'"), 0);
  ASSERT_EQ(db.sql("COMMIT"), 0);
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), -51);
  EXPECT_EQ(ids(), "a=5 b=6 c=");
  EXPECT_EQ(indexes("PARCELS"), "-");
  // Unique values behind a non-unique index: the index is replaced.
  ASSERT_EQ(db.sql("UPDATE parcels SET objectid = 7 WHERE owner_name = 'c'"), 0);
  ASSERT_EQ(db.sql("CREATE INDEX parcels_ix ON parcels (objectid)"), 0);
  ASSERT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0) << db->error.err_msg1;
  EXPECT_EQ(indexes("PARCELS"), "R7_VLM_ROWID_UK:UNIQUE");
  EXPECT_EQ(nullable("PARCELS", "OBJECTID"), "N");
  EXPECT_EQ(ids(), "a=5 b=6 c=7");
  // Adopted once, asked again: the unique index is kept.
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0) << db->error.err_msg1;
}

// What an add made goes again when the change it belongs to fails: an
// added column, or an adopted column's index and NOT NULL; an adopted
// column that was already NOT NULL stays so.
TEST_F(RegisteredTableDdl, WhatAnAddMadeIsTakenBack)
{
  std::strcpy(parcels.rowid_column, "PARCEL_ID");
  ASSERT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0)
      << db->error.err_msg1;
  EXPECT_EQ(made, DB_ROWID_COLUMN_ADDED);
  DB_registered_table_take_back_rowid_column(db.get(), &parcels, &made);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(nullable("PARCELS", "PARCEL_ID"), "-");
  EXPECT_EQ(indexes("PARCELS"), "-");

  std::strcpy(parcels.rowid_column, "OBJECTID");
  ASSERT_EQ(db.sql("UPDATE parcels SET objectid = 7 WHERE owner_name = 'c'"), 0);
  ASSERT_EQ(db.sql("COMMIT"), 0);
  ASSERT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0)
      << db->error.err_msg1;
  EXPECT_EQ(made, DB_ROWID_INDEX_MADE | DB_ROWID_MADE_NOT_NULL);
  DB_registered_table_take_back_rowid_column(db.get(), &parcels, &made);
  EXPECT_EQ(nullable("PARCELS", "OBJECTID"), "Y");
  EXPECT_EQ(indexes("PARCELS"), "-");
  EXPECT_EQ(ids(), "a=5 b=6 c=7");

  ASSERT_EQ(db.sql("ALTER TABLE parcels MODIFY (objectid NOT NULL)"), 0);
  ASSERT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), 0)
      << db->error.err_msg1;
  EXPECT_EQ(made, DB_ROWID_INDEX_MADE);
  DB_registered_table_take_back_rowid_column(db.get(), &parcels, &made);
  EXPECT_EQ(nullable("PARCELS", "OBJECTID"), "N");
}

TEST_F(RegisteredTableDdl, ViewsWrongTypesAndNamesAreLeftAlone)
{
  ASSERT_EQ(db.sql("CREATE VIEW parcels_v AS SELECT objectid, owner_name FROM parcels"), 0);
  VL_REGINFO view = parcels;
  std::strcpy(view.table_name, "PARCELS_V");
  view.flags |= VL_REG_VIEW;
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &view, &made), 0) << db->error.err_msg1;
  std::strcpy(parcels.rowid_column, "OWNER_NAME");
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), -53);
  std::strcpy(parcels.rowid_column, "ID) --");
  EXPECT_EQ(DB_registered_table_add_rowid_column(db.get(), &parcels, &made), -66);
  EXPECT_EQ(ids(), "a=5 b=6 c=5");
}

TEST_F(RegisteredTableDdl, GrantsCoverTheAddsDeletesAndLockTables)
{
  make_versioned_tables(db.get(), "cities", kRegistration,
                        "objectid INTEGER NOT NULL, name VARCHAR2(30)");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db.sql("CREATE TABLE l7 (objectid INTEGER)"), 0);
  cities.flags |= VL_REG_ROW_LOCKS;
  auto granted = [&](const char *table) {
    return scalar(db.get(), std::string("SELECT string_agg(privilege, ',' ORDER BY privilege) "
                                        "FROM user_tab_privs_made WHERE grantee = 'PUBLIC' AND "
                                        "table_name = '") +
                                table + "'");
  };
  ASSERT_EQ(DB_registered_table_grant_access(db.get(), &cities, 4, "PUBLIC", 0), 0)
      << db->error.err_msg1;
  EXPECT_EQ(granted("CITIES"), "SELECT,UPDATE");
  EXPECT_EQ(granted("A7"), "DELETE,INSERT,SELECT,UPDATE");
  EXPECT_EQ(granted("D7"), "DELETE,INSERT,SELECT,UPDATE");
  // The lock table gets exactly the caller's right.
  EXPECT_EQ(granted("L7"), "UPDATE");
  ASSERT_EQ(DB_registered_table_grant_access(db.get(), &cities, 8, "PUBLIC", 0), 0);
  // INSERT stays: the versioned tables keep their rights.
  ASSERT_EQ(DB_registered_table_revoke_access(db.get(), &cities, 4, "PUBLIC"), 0)
      << db->error.err_msg1;
  EXPECT_EQ(granted("CITIES"), "INSERT,SELECT");
  EXPECT_EQ(granted("A7"), "DELETE,INSERT,SELECT,UPDATE");
  // The last write right takes every write right there.
  ASSERT_EQ(DB_registered_table_revoke_access(db.get(), &cities, 8, "PUBLIC"), 0)
      << db->error.err_msg1;
  EXPECT_EQ(granted("A7"), "SELECT");
  EXPECT_EQ(granted("D7"), "SELECT");
  // A grantee that is no plain name never reaches SQL.
  EXPECT_EQ(DB_registered_table_grant_access(db.get(), &cities, 2, "PUBLIC; DROP TABLE a7", 0),
            -66);
  EXPECT_EQ(DB_registered_table_revoke_access(db.get(), &cities, 2, "x y"), -66);
}

TEST_F(RegisteredTableDdl, IndexesFollowOnTheAddsTable)
{
  make_versioned_tables(db.get(), "cities", kRegistration,
                        "objectid INTEGER NOT NULL, name VARCHAR2(30)");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(DB_registered_table_create_index(db.get(), &cities, "NAME", 1, 1, "CITY_NAME_UX", ""),
            -195);
  const char *long_name = "CITIES_NAME_INDEX_WITH_A_LONGN";
  ASSERT_EQ(DB_registered_table_create_index(db.get(), &cities, "NAME", 0, 1, long_name, ""), 0)
      << db->error.err_msg1;
  EXPECT_NE(indexes("A7").find("CITIES_NAME_INDEX_WITH_A_LON_A:NONUNIQUE"), std::string::npos)
      << indexes("A7");
  ASSERT_EQ(DB_registered_table_drop_index(db.get(), &cities, long_name), 0);
  EXPECT_EQ(indexes("CITIES").find("CITIES_NAME"), std::string::npos);
  EXPECT_EQ(indexes("A7").find("CITIES_NAME"), std::string::npos);
  // A counterpart never made is no failure.
  ASSERT_EQ(db.sql("CREATE INDEX city_plain ON cities (name)"), 0);
  EXPECT_EQ(DB_registered_table_drop_index(db.get(), &cities, "CITY_PLAIN"), 0);
  // Another user's table: refused before anything.
  VL_REGINFO foreign = cities;
  std::strcpy(foreign.owner, "SOMEONE_ELSE");
  EXPECT_EQ(DB_registered_table_create_index(db.get(), &foreign, "NAME", 0, 1, "X_IX", ""), -25);
  // Unique on a table that is not multiversioned: business table only.
  EXPECT_EQ(DB_registered_table_create_index(db.get(), &parcels, "OWNER_NAME", 1, 1, "P_UX", ""), 0)
      << db->error.err_msg1;
  EXPECT_EQ(indexes("PARCELS"), "P_UX:UNIQUE");
}

TEST_F(RegisteredTableDdl, ANotNullUuidColumnFillsBothTablesAndTheView)
{
  make_versioned_tables(db.get(), "cities", kRegistration,
                        "objectid INTEGER NOT NULL, name VARCHAR2(30)");
  ASSERT_FALSE(HasFatalFailure());
  register_cities();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db.sql("CREATE SEQUENCE r7 START WITH 100"), 0);
  ASSERT_EQ(db.sql("INSERT INTO cities VALUES (1, 'Bern'), (2, 'Basel')"), 0);
  ASSERT_EQ(db.sql("INSERT INTO a7 (objectid, name, vlm_state_id) VALUES (1, 'Berne', " +
                   std::to_string(state) + "), (9, 'Thun', " + std::to_string(state) + ")"),
            0);
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  VL_COLUMN_DEF guid{};
  std::strcpy(guid.column_name, "GUID");
  guid.vlm_type = VL_UUID_TYPE;
  guid.size = 38;
  guid.nulls_allowed = 0;
  for (int32_t interval : {0, 1}) {
    db->autocommit_interval = interval;
    ASSERT_EQ(DB_registered_table_add_column(db.get(), &cities, &guid), 0)
        << interval << " " << db->error.err_msg1 << db.log.text();
    EXPECT_EQ(nullable("CITIES", "GUID"), "N");
    EXPECT_EQ(nullable("A7", "GUID"), "N");
    // A distinct UUID per business row; an adds row takes its row's.
    EXPECT_EQ(scalar(db.get(), "SELECT count(DISTINCT guid) FROM cities WHERE guid <> "
                               "'{00000000-0000-0000-0000-000000000000}'"),
              "2");
    EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM a7 JOIN cities USING (objectid) WHERE "
                               "a7.guid = cities.guid"),
              "1");
    EXPECT_EQ(scalar(db.get(), "SELECT count(DISTINCT guid) FROM a7"), "2");
    // The view was made again with the column.
    EXPECT_EQ(scalar(db.get(), "SELECT count(guid) FROM cities_mv"), "2");
    ASSERT_EQ(DB_registered_table_drop_column(db.get(), &cities, &guid), 0) << db->error.err_msg1;
    EXPECT_EQ(nullable("A7", "GUID"), "-");
    EXPECT_EQ(nullable("CITIES", "GUID"), "-");
  }
  int32_t has_rows = -1;
  ASSERT_EQ(DB_registered_table_has_delta_rows(db.get(), &cities, &has_rows), 0);
  EXPECT_EQ(has_rows, 1);
  ASSERT_EQ(db.sql("DELETE FROM a7"), 0);
  ASSERT_EQ(DB_registered_table_has_delta_rows(db.get(), &cities, &has_rows), 0);
  EXPECT_EQ(has_rows, 0);
  ASSERT_EQ(db.sql("DROP VIEW cities_mv"), 0);
  ASSERT_EQ(db.sql("DROP TABLE d7"), 0);
  ASSERT_EQ(DB_registered_table_has_delta_rows(db.get(), &cities, &has_rows), 0);
  EXPECT_EQ(has_rows, 0);
}

TEST_F(RegisteredTableDdl, ATableWithoutRowIdsGetsItsUuidsByRowid)
{
  parcels.flags = VL_REG_ROWID_NONE;
  parcels.rowid_column[0] = '\0';
  VL_COLUMN_DEF guid{};
  std::strcpy(guid.column_name, "GUID");
  guid.vlm_type = VL_UUID_TYPE;
  guid.size = 38;
  ASSERT_EQ(DB_registered_table_add_column(db.get(), &parcels, &guid), 0) << db->error.err_msg1;
  EXPECT_EQ(scalar(db.get(), "SELECT count(DISTINCT guid) FROM parcels WHERE guid LIKE "
                             "'{%-%-%-%-%}' AND guid <> '{00000000-0000-0000-0000-000000000000}'"),
            "3");
  EXPECT_EQ(nullable("PARCELS", "GUID"), "N");
  // Only a NOT NULL UUID column is filled.
  guid.nulls_allowed = 1;
  EXPECT_EQ(S_alter_uuid_column(db.get(), &parcels, "PARCELS", &guid), -53);
}

TEST_F(RegisteredTableDdl, AColumnTheAddsTableRefusesLeavesTheBusinessTableAsItWas)
{
  make_versioned_tables(db.get(), "cities", kRegistration,
                        "objectid INTEGER NOT NULL, name VARCHAR2(30)");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db.sql("ALTER TABLE a7 ADD population INTEGER"), 0);
  VL_COLUMN_DEF population{};
  std::strcpy(population.column_name, "POPULATION");
  population.vlm_type = VL_INT32_TYPE;
  population.size = 10;
  population.nulls_allowed = 1;
  EXPECT_EQ(DB_registered_table_add_column(db.get(), &cities, &population), -291);
  EXPECT_EQ(nullable("CITIES", "POPULATION"), "-");
  // The drop the other way: the adds table misses the column, the
  // business table gets it back.
  ASSERT_EQ(db.sql("ALTER TABLE a7 DROP COLUMN population"), 0);
  ASSERT_EQ(db.sql("ALTER TABLE cities ADD population INTEGER"), 0);
  EXPECT_EQ(DB_registered_table_drop_column(db.get(), &cities, &population), -38);
  EXPECT_EQ(nullable("CITIES", "POPULATION"), "Y");
}

} // namespace
} // namespace vlmdb::test
