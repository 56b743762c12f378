// Metadata records on a database of their own with the server packages set
// up: reads by id and by scan, inserts, updates and deletes through
// vlm.metadata_util.
#include "core/tests/database/fresh_database.h"

#include "core/tests/database/db_test_login.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/instance.h"
#include "vlm_build_paths.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{
namespace
{

VL_METADATAINFO record(int32_t id, const char *table, const char *property, const char *value,
                       const char *description = "")
{
  VL_METADATAINFO r{};
  std::memcpy(r.tag, "MtD", 4);
  r.record_id = id;
  std::strcpy(r.object_name, table);
  std::strcpy(r.object_owner, test_user());
  r.object_type = 1;
  std::strcpy(r.class_name, "survey");
  std::strcpy(r.property, property);
  std::strcpy(r.value, value);
  std::strcpy(r.description, description);
  return r;
}

class Metadata : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
    for (const char *sql :
         {"CREATE TABLE metadata (record_id INTEGER NOT NULL, object_name VARCHAR2(160) NOT NULL, "
          "object_owner VARCHAR2(32) NOT NULL, object_type INTEGER NOT NULL, class_name "
          "VARCHAR2(32), property VARCHAR2(32), prop_value VARCHAR2(255), description "
          "VARCHAR2(65), creation_date DATE NOT NULL)",
          "GRANT SELECT ON metadata TO PUBLIC"}) {
      ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.metadata");
    db.open_test_user();
  }
  std::vector<int32_t> scan(const char *where, const char *table, int32_t *first_status = nullptr)
  {
    std::vector<int32_t> ids;
    VL_METADATAINFO got{};
    int32_t status = DB_metadata_first(db.get(), &got, where, table);
    if (first_status != nullptr)
      *first_status = status;
    while (status == 0) {
      ids.push_back(got.record_id);
      status = DB_metadata_next(db.get(), &got);
    }
    return ids;
  }
  // Records the instance sees (its own uncommitted ones included).
  size_t rows(const char *condition = nullptr)
  {
    return scan(condition, nullptr).size();
  }
  void insert(std::vector<VL_METADATAINFO> records)
  {
    ASSERT_EQ(
        DB_sp_metadata_def_insert(db.get(), records.data(), static_cast<int32_t>(records.size())),
        0)
        << db->error.err_msg1 << " " << db->error.err_msg2;
  }

  Instance db;
};

TEST_F(Metadata, InsertedRecordsReadBackWithEmptyFieldsAsNull)
{
  insert({record(1, "PARCELS", "area", "12.5", "measured"), record(2, "PARCELS", "zone", "")});
  EXPECT_EQ(rows("description IS NULL AND prop_value IS NULL"), 1u);
  VL_METADATAINFO got{};
  std::memcpy(got.tag, "MtD", 4);
  std::strcpy(got.object_database, "kept");
  ASSERT_EQ(DB_metadata_get_info_by_id(db.get(), 2, &got), 0) << db->error.err_msg1;
  EXPECT_EQ(got.record_id, 2);
  EXPECT_STREQ(got.object_name, "PARCELS");
  EXPECT_STREQ(got.object_owner, test_user());
  EXPECT_EQ(got.object_type, 1);
  EXPECT_STREQ(got.class_name, "survey");
  EXPECT_STREQ(got.property, "zone");
  EXPECT_STREQ(got.value, "");
  EXPECT_STREQ(got.description, "");
  EXPECT_STREQ(got.object_database, "kept");
  EXPECT_LT(std::labs(static_cast<long>(got.date_modified) - std::time(nullptr)), 120);
  EXPECT_EQ(DB_metadata_get_info_by_id(db.get(), 77, &got), -267);
}

TEST_F(Metadata, UpdateKeepsTheObjectAndStampsTheDate)
{
  insert({record(5, "PARCELS", "area", "1")});
  superuser("UPDATE vlm.metadata SET creation_date = DATE '2001-02-03'");
  VL_METADATAINFO changed = record(5, "OTHER", "perimeter", "40", "new");
  std::strcpy(changed.object_owner, "SOMEONE");
  changed.object_type = 9;
  changed.class_name[0] = '\0';
  ASSERT_EQ(DB_sp_metadata_def_update(db.get(), &changed), 0) << db->error.err_msg1;
  VL_METADATAINFO got{};
  ASSERT_EQ(DB_metadata_get_info_by_id(db.get(), 5, &got), 0);
  EXPECT_STREQ(got.object_name, "PARCELS");
  EXPECT_STREQ(got.object_owner, test_user());
  EXPECT_EQ(got.object_type, 1);
  EXPECT_STREQ(got.class_name, "");
  EXPECT_STREQ(got.property, "perimeter");
  EXPECT_STREQ(got.value, "40");
  EXPECT_STREQ(got.description, "new");
  EXPECT_LT(std::labs(static_cast<long>(got.date_modified) - std::time(nullptr)), 120);
  changed.record_id = 6;
  EXPECT_EQ(DB_sp_metadata_def_update(db.get(), &changed), -267);
}

TEST_F(Metadata, ScansByTableNameAsTheCurrentUserInIdOrder)
{
  insert({record(30, "PARCELS", "b", "2"), record(10, "PARCELS", "a", "1"),
          record(20, "ROADS", "a", "1")});
  superuser("INSERT INTO vlm.metadata VALUES (15, 'PARCELS', 'SOMEONE', 1, NULL, 'c', NULL, NULL, "
            "now())");
  EXPECT_EQ(scan(nullptr, "parcels"), (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(scan(nullptr, (std::string(test_user()) + ".parcels").c_str()),
            (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(scan(nullptr, nullptr), (std::vector<int32_t>{10, 15, 20, 30}));
  EXPECT_EQ(scan("property = 'a'", "ignored"), (std::vector<int32_t>{10, 20}));
  // Names are values, never text of the statement.
  int32_t first = 0;
  EXPECT_TRUE(scan(nullptr, "x' OR 'a' = 'a", &first).empty());
  EXPECT_EQ(first, -4);
  EXPECT_TRUE(scan("property = 'none'", nullptr, &first).empty());
  EXPECT_EQ(first, -4);
  VL_METADATAINFO got{};
  EXPECT_EQ(DB_metadata_next(db.get(), &got), -14);
}

TEST_F(Metadata, ScanConditionsMustBeOneCondition)
{
  insert({record(1, "PARCELS", "a", "1")});
  const struct {
    std::string where;
    int32_t status;
  } cases[] = {
      {"1 = 1; DROP TABLE x", -42},
      {"property = 'a' -- and more", -42},
      {"property = 'a' /* x */", -42},
      {"(property = 'a'", -42},
      {"property = 'a')", -42},
      {"property = 'a", -42},
      {"property = 'a;b' OR (prop_value = ')')", -4},
      {std::string(3934, ' ') + "1 = 1", -250},
  };
  for (const auto &c : cases) {
    int32_t first = 0;
    scan(c.where.c_str(), nullptr, &first);
    EXPECT_EQ(first, c.status) << c.where.substr(0, 40);
  }
  EXPECT_EQ(rows(), 1u);
}

TEST_F(Metadata, ScansOfTwoInstancesGoOnSideBySide)
{
  // Committed rows, which both sessions see.
  superuser("INSERT INTO vlm.metadata (record_id, object_name, object_owner, object_type, "
            "creation_date) VALUES (1, 'PARCELS', 'A', 1, now()), (2, 'PARCELS', 'A', 1, now()), "
            "(3, 'ROADS', 'A', 1, now()), (4, 'ROADS', 'A', 1, now())");
  Instance other;
  other.open_test_user();
  VL_METADATAINFO a{}, b{};
  ASSERT_EQ(DB_metadata_first(db.get(), &a, nullptr, "a.PARCELS"), 0);
  ASSERT_EQ(DB_metadata_first(other.get(), &b, nullptr, "a.ROADS"), 0);
  EXPECT_EQ(a.record_id, 1);
  EXPECT_EQ(b.record_id, 3);
  ASSERT_EQ(DB_metadata_next(db.get(), &a), 0);
  ASSERT_EQ(DB_metadata_next(other.get(), &b), 0);
  EXPECT_EQ(a.record_id, 2);
  EXPECT_EQ(b.record_id, 4);
  EXPECT_EQ(DB_metadata_next(db.get(), &a), -4);
}

TEST_F(Metadata, InsertStopsAtTheFirstRecordRefused)
{
  VL_METADATAINFO foreign = record(11, "PARCELS", "a", "1");
  std::strcpy(foreign.object_owner, "SOMEONE");
  const std::vector<VL_METADATAINFO> records{record(10, "PARCELS", "a", "1"), foreign,
                                             record(12, "PARCELS", "a", "1")};
  EXPECT_EQ(DB_sp_metadata_def_insert(db.get(), records.data(), 3), -25);
  EXPECT_EQ(rows("record_id = 10"), 1u);
  EXPECT_EQ(rows("record_id IN (11, 12)"), 0u);
}

TEST_F(Metadata, DeleteByIds)
{
  insert({record(1, "PARCELS", "a", "1"), record(2, "PARCELS", "b", "1"),
          record(3, "PARCELS", "c", "1")});
  const int32_t ids[] = {1, 3, 99};
  ASSERT_EQ(DB_sp_metadata_def_delete(db.get(), 3, ids), 0) << db->error.err_msg2;
  EXPECT_EQ(scan(nullptr, nullptr), (std::vector<int32_t>{2}));
}

TEST_F(Metadata, DeleteByWhereKeepsToTheTableAndOneCondition)
{
  insert({record(1, "PARCELS", "a", "1"), record(2, "PARCELS", "b", "1"),
          record(3, "ROADS", "a", "1")});
  VL_REGINFO table{};
  std::strcpy(table.owner, test_user());
  std::strcpy(table.table_name, "PARCELS");
  EXPECT_EQ(DB_sp_metadata_def_delete_by_where(db.get(), &table, "1 = 1; DROP TABLE x"), -42);
  EXPECT_EQ(rows(), 3u);
  ASSERT_EQ(DB_sp_metadata_def_delete_by_where(db.get(), &table, "  where property = 'a'"), 0)
      << db->error.err_msg2;
  EXPECT_EQ(scan(nullptr, nullptr), (std::vector<int32_t>{2, 3}));
  // A quote in the name stays inside its value.
  std::strcpy(table.table_name, "X' OR 'A' = 'A");
  ASSERT_EQ(DB_sp_metadata_def_delete_by_where(db.get(), &table, nullptr), 0);
  EXPECT_EQ(rows(), 2u);
  std::strcpy(table.table_name, "PARCELS");
  ASSERT_EQ(DB_sp_metadata_def_delete_by_where(db.get(), &table, ""), 0);
  EXPECT_EQ(scan(nullptr, nullptr), (std::vector<int32_t>{3}));
}

} // namespace
} // namespace vlmdb::test
