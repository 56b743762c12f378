// The column registry: rows written, read, brought in line with the table
// and altered, with the worker's look-ups played by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/db_sda.h"
#include "core/instance.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "versions/registry/column_registry.h"
#include "vlm_build_paths.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbsetup.h"
#include "vlm_instance_records.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

VL_REGINFO gauges_registration;

int32_t find_registration(void *, const char *table, VL_REGINFO *registration)
{
  const char *dot = std::strrchr(table, '.');
  if (strcasecmp(dot ? dot + 1 : table, "GAUGES") != 0)
    return -220;
  *registration = gauges_registration;
  return 0;
}

int32_t registry_rows(void *context, const char *table, void **list, int16_t *count)
{
  VL_COLUMNINFO *rows = nullptr;
  const int32_t status =
      db_column_registry_read(static_cast<DB_INSTANCE *>(context), table, &rows, count);
  *list = rows;
  return status;
}

void free_rows(int16_t, void *list)
{
  std::free(list);
}

class ColumnRegistry : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
    superuser("DROP TABLE IF EXISTS vlm.column_registry; CREATE TABLE vlm.column_registry "
              "(table_name VARCHAR(160), owner VARCHAR(32), column_name VARCHAR(32), vlm_type "
              "INTEGER, column_size INTEGER, decimal_digits INTEGER, description VARCHAR(65), "
              "object_flags INTEGER, object_id INTEGER); ALTER TABLE vlm.column_registry OWNER "
              "TO vlm; GRANT SELECT ON vlm.column_registry TO PUBLIC");
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.column_registry");
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE gauges", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE gauges (objectid INTEGER NOT NULL, level_code "
                                "NUMBER(5), label VARCHAR2(20), reading NUMBER(19), photo BLOB)",
                                0, DB_EXEC_COMMIT),
              0);
    gauges_registration = VL_REGINFO{};
    gauges_registration.reg_id = 31;
    std::strcpy(gauges_registration.owner, test_user());
    std::strcpy(gauges_registration.table_name, "GAUGES");
    std::strcpy(gauges_registration.rowid_column, "OBJECTID");
    std::strcpy(gauges_registration.description, "river gauges");
    gauges_registration.flags = 0x3; // a row id the system keeps
    db->init.server_context = db.get();
    db->init.registration_find_by_name = find_registration;
    db->init.registered_column_get_list = registry_rows;
    db->init.registered_column_free_list = free_rows;
    db->server_info = &server_info;
  }
  // "column:type:size:decimals:flags:object:description" per row, NULL as
  // "-", in column name order.
  static std::string rows()
  {
    return superuser(
        "SELECT string_agg(column_name || ':' || vlm_type || ':' || coalesce(column_size::text, "
        "'-') || ':' || coalesce(decimal_digits::text, '-') || ':' || object_flags || ':' || "
        "coalesce(object_id::text, '-') || ':' || coalesce(description, '-'), ' ' ORDER BY "
        "column_name) FROM vlm.column_registry");
  }
  int32_t create()
  {
    VL_COLUMN_DEF defs[2]{};
    std::strcpy(defs[0].column_name, "reading");
    defs[0].vlm_type = VL_INT64_TYPE;
    std::strcpy(defs[1].column_name, "LEVEL_CODE");
    defs[1].vlm_type = VL_INT16_TYPE;
    return DB_registered_column_metadata_create(db.get(), &gauges_registration, defs, 2);
  }
  VL_SERVERINFO server_info{};
  Instance db;
};

TEST_F(ColumnRegistry, CreatedRowsTakeTheCallersTypesAndTheNullsOfTheirType)
{
  ASSERT_EQ(create(), 0) << db->error.err_msg1;
  EXPECT_EQ(rows(), "LABEL:5:20:-:4:-:river gauges "
                    "LEVEL_CODE:1:5:-:4:-:river gauges "
                    "OBJECTID:2:10:-:3:-:river gauges "
                    "PHOTO:6:-:-:20:-:river gauges "
                    "READING:11:19:-:4:-:river gauges");
  // The plain insert writes the same NULLs: a shape row keeps only its
  // object id, a float row its decimals.
  VL_COLUMNINFO direct[2]{};
  for (VL_COLUMNINFO &row : direct) {
    std::strcpy(row.owner, test_user());
    std::strcpy(row.table_name, "SITES");
    row.size = 4;
    row.decimal_digits = 2;
    row.object_id = 12;
  }
  std::strcpy(direct[0].column_name, "SHAPE");
  direct[0].vlm_type = VL_SHAPE_TYPE;
  std::strcpy(direct[1].column_name, "DEPTH");
  direct[1].vlm_type = VL_FLOAT64_TYPE;
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(DB_column_registry_def_direct_insert(admin.get(), direct, 2), 0)
      << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(column_name || ':' || coalesce(column_size::text, '-') "
                      "|| ':' || coalesce(decimal_digits::text, '-') || ':' || "
                      "coalesce(object_id::text, '-'), ' ' ORDER BY column_name) FROM "
                      "vlm.column_registry WHERE table_name = 'SITES'"),
            "DEPTH:4:2:- SHAPE:-:-:12");
}

TEST_F(ColumnRegistry, ListingBringsTheRowsInLineWithTheTable)
{
  ASSERT_EQ(create(), 0) << db->error.err_msg1;
  // Registered as UUID, the text column stays one; another text column
  // registered as an integer becomes a string; a wider number keeps the
  // registered 16-bit type; a stored-as flag that no longer holds flips.
  superuser("UPDATE vlm.column_registry SET vlm_type = 12 WHERE column_name = 'LABEL'; "
            "INSERT INTO vlm.column_registry VALUES ('GAUGES', '" +
            std::string(test_user()) +
            "', 'GONE', 2, 10, NULL, NULL, 4, NULL); UPDATE vlm.column_registry SET "
            "object_flags = 12 WHERE column_name = 'PHOTO'");
  ASSERT_EQ(db_execute_ddlsql(db.get(),
                              "ALTER TABLE gauges ADD (station VARCHAR2(8), level2 NUMBER(10))", 0,
                              DB_EXEC_COMMIT),
            0);
  superuser("INSERT INTO vlm.column_registry VALUES ('GAUGES', '" + std::string(test_user()) +
            "', 'STATION', 2, 10, NULL, NULL, 4, NULL), ('GAUGES', '" + std::string(test_user()) +
            "', 'LEVEL2', 1, 5, NULL, NULL, 4, NULL)");
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(DB_registered_columns_get_list(db.get(), "GAUGES", &list, &count), 0)
      << db->error.err_msg1;
  ASSERT_EQ(count, 7);
  std::string order;
  for (int16_t i = 0; i < count; ++i)
    order += std::string(list[i].column_name) + ":" + std::to_string(list[i].vlm_type) + " ";
  std::free(list);
  EXPECT_EQ(order, "OBJECTID:2 LEVEL_CODE:1 LABEL:12 READING:11 PHOTO:6 STATION:5 LEVEL2:1 ");
  EXPECT_EQ(superuser("SELECT object_flags || ':' || column_size FROM vlm.column_registry "
                      "WHERE column_name = 'STATION'"),
            "4:8");
  EXPECT_EQ(superuser("SELECT object_flags FROM vlm.column_registry WHERE column_name = "
                      "'PHOTO'"),
            "20");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.column_registry WHERE column_name = 'GONE'"), "0");
  // A column added without a row gets one with an empty description.
  ASSERT_EQ(
      db_execute_ddlsql(db.get(), "ALTER TABLE gauges ADD (added NUMBER(5))", 0, DB_EXEC_COMMIT),
      0);
  ASSERT_EQ(DB_registered_column_metadata_update(db.get(), &gauges_registration, nullptr), 0)
      << db->error.err_msg1;
  EXPECT_EQ(superuser("SELECT vlm_type || ':' || coalesce(description, '-') FROM "
                      "vlm.column_registry WHERE column_name = 'ADDED'"),
            "2:-");
  // A table that is not registered.
  EXPECT_EQ(DB_registered_columns_get_list(db.get(), "NOT_REGISTERED", &list, &count), -220);
  EXPECT_EQ(list, nullptr);
}

TEST_F(ColumnRegistry, ARegisteredTableWithoutRowsGetsThem)
{
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(DB_registered_columns_get_list(db.get(), "GAUGES", &list, &count), 0)
      << db->error.err_msg1;
  ASSERT_EQ(count, 5);
  EXPECT_STREQ(list[0].column_name, "OBJECTID");
  EXPECT_EQ(list[0].column_flags, 3);
  EXPECT_STREQ(list[4].column_name, "PHOTO");
  EXPECT_EQ(list[4].column_flags, 0x14);
  std::free(list);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.column_registry"), "5");
}

TEST_F(ColumnRegistry, RowsOutOfLineThatTheCallerMayNotChangeAskForTheOwner)
{
  // Rows kept under another owner for a table the login reads: the
  // package refuses the login's changes.
  superuser("INSERT INTO vlm.column_registry VALUES ('GAUGES', 'SOMEONE', 'OBJECTID', 5, 10, "
            "NULL, NULL, 4, NULL)");
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  EXPECT_EQ(DB_registered_columns_get_list(db.get(), "SOMEONE.GAUGES", &list, &count), -407);
  EXPECT_EQ(db->error.vlm_error, -407);
  EXPECT_EQ(db->error.ext_error, 0);
  EXPECT_STREQ(db->error.err_msg1,
               "Schema metadata is out of date Retry operation as Owner or Vlmadmin");
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(ColumnRegistry, AlterChangesOnlyWhatTheColumnAllows)
{
  ASSERT_EQ(create(), 0) << db->error.err_msg1;
  auto level = [&](int32_t type, int32_t flags) {
    VL_COLUMNINFO row{};
    std::strcpy(row.owner, test_user());
    std::strcpy(row.table_name, "GAUGES");
    std::strcpy(row.column_name, "LEVEL_CODE");
    row.vlm_type = type;
    row.size = 5;
    row.column_flags = flags;
    return DB_registered_column_metadata_alter(db.get(), &gauges_registration, &row);
  };
  EXPECT_EQ(level(VL_INT64_TYPE, 4), -53); // INT64TYPES off
  EXPECT_EQ(level(VL_STRING_TYPE, 4), -53);
  EXPECT_EQ(level(VL_INT16_TYPE, 4 | 0x10), -53);
  ASSERT_EQ(level(VL_INT32_TYPE, 4 | 0x300), 0) << db->error.err_msg1;
  EXPECT_EQ(superuser("SELECT vlm_type || ':' || object_flags FROM vlm.column_registry WHERE "
                      "column_name = 'LEVEL_CODE'"),
            "2:772");
  // NOT NULL reaches the column itself.
  ASSERT_EQ(level(VL_INT32_TYPE, 0x300), 0) << db->error.err_msg1;
  EXPECT_NE(
      db_execute_ddlsql(db.get(), "INSERT INTO gauges (objectid) VALUES (1)", 0, DB_EXEC_DEFAULT),
      0);
  server_info.Int64_types = 1;
  EXPECT_EQ(level(VL_INT64_TYPE, 0x300), 0) << db->error.err_msg1;
  VL_COLUMNINFO missing{};
  std::strcpy(missing.column_name, "NOPE");
  EXPECT_EQ(DB_registered_column_metadata_alter(db.get(), &gauges_registration, &missing), -38);
}

} // namespace
} // namespace vlmdb::test
