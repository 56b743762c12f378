// Index rebuilds, optimizer statistics and UUID fills of a login's tables,
// watched through the cluster's own catalogue.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "layers/tests/database/layers_connection.h"
#include "vlm_dbtable_maintenance.h"

namespace vlmdb::test
{
namespace
{

std::string schema()
{
  std::string name = test_user();
  for (char &c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Each index of the login's schema with the file that holds it: a rebuild
// gives it a new one.
std::map<std::string, std::string> index_files()
{
  std::istringstream list(superuser(
      "SELECT string_agg(c.relname || '=' || c.relfilenode, ' ') FROM pg_class c JOIN "
      "pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'i' AND n.nspname = '" +
      schema() + "'"));
  std::map<std::string, std::string> files;
  for (std::string item; list >> item;)
    files[item.substr(0, item.find('='))] = item.substr(item.find('=') + 1);
  return files;
}

std::set<std::string> rebuilt_since(const std::map<std::string, std::string> &before)
{
  std::set<std::string> rebuilt;
  for (const auto &[index, file] : index_files()) {
    const auto old = before.find(index);
    if (old != before.end() && old->second != file)
      rebuilt.insert(index);
  }
  return rebuilt;
}

// -1 until the table is analyzed.
std::string row_estimate(const std::string &table)
{
  return superuser("SELECT reltuples::integer FROM pg_class c JOIN pg_namespace n ON n.oid = "
                   "c.relnamespace WHERE n.nspname = '" +
                   schema() + "' AND c.relname = '" + table + "'");
}

class TableMaintenance : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    LayersConnection db;
    ASSERT_EQ(db.status, 0) << db.log.text();
    make_parcels(db);
  }

  void SetUp() override
  {
    ASSERT_EQ(db.status, 0) << db.log.text();
    clear_layer_tables();
    for (const char *table : {"A5", "D5", "BARE", "UUIDS", "A6"})
      db.sql(std::string("DROP TABLE ") + table);
  }

  // PARCELS with one row and 25 indexes: the row-id index of registration
  // 5 and 24 more.
  static void make_parcels(LayersConnection &db)
  {
    db.sql("DROP TABLE parcels");
    std::string columns = "objectid INTEGER";
    for (int i = 1; i <= 24; ++i)
      columns += ", c" + std::to_string(i) + " INTEGER";
    ASSERT_EQ(db.sql("CREATE TABLE parcels (" + columns + ")"), 0);
    ASSERT_EQ(db.sql("CREATE UNIQUE INDEX r5_vlm_rowid_uk ON parcels (objectid)"), 0);
    for (int i = 1; i <= 24; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_EQ(db.sql("CREATE INDEX ix_" + n + " ON parcels (c" + n + ")"), 0);
    }
    ASSERT_EQ(db.sql("INSERT INTO parcels (objectid, c1) VALUES (1, 1)"), 0);
  }

  VL_REGINFO registration(int32_t id, const char *table, int32_t flags) const
  {
    VL_REGINFO r{};
    r.reg_id = id;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
    std::snprintf(r.rowid_column, sizeof r.rowid_column, "OBJECTID");
    r.flags = flags;
    return r;
  }

  LayersConnection db;
};

TEST_F(TableMaintenance, RebuildsTheIndexesTheMaskSelects)
{
  ASSERT_EQ(db.sql("CREATE TABLE a5 (objectid INTEGER, state_id INTEGER)"), 0);
  ASSERT_EQ(db.sql("CREATE INDEX a5_ix ON a5 (objectid, state_id)"), 0);
  ASSERT_EQ(db.sql("CREATE TABLE d5 (objectid INTEGER)"), 0);
  ASSERT_EQ(db.sql("CREATE INDEX d5_ix ON d5 (objectid)"), 0);
  std::set<std::string> all;
  for (const auto &[index, file] : index_files()) {
    if (index.rfind("ix_", 0) == 0 || index == "r5_vlm_rowid_uk")
      all.insert(index);
  }
  ASSERT_EQ(all.size(), 25u);
  const struct {
    int32_t flags, mask, status;
    std::set<std::string> rebuilt;
  } cases[] = {
      {0, 0, 0, {}},
      {1, 0, 0, {"r5_vlm_rowid_uk"}},
      {0, DB_REBUILD_ALL_INDEXES, 0, all},
      {1, DB_REBUILD_VERSIONED_TABLES, 0, {"r5_vlm_rowid_uk", "a5_ix", "d5_ix"}},
      {0, DB_REBUILD_XML_TABLES, 0, {}},
      {0, DB_REBUILD_RASTER_TABLES, -226, {}},
      // Not a layer: the look-up's answer, nothing used of a missing record.
      {0, DB_REBUILD_LAYER_TABLES, -20, {}},
  };
  for (const auto &c : cases) {
    const auto before = index_files();
    const VL_REGINFO r = registration(5, "PARCELS", c.flags);
    EXPECT_EQ(DB_table_rebuild_index(db.get(), c.mask, &r), c.status)
        << "mask " << c.mask << db.log.text();
    EXPECT_EQ(rebuilt_since(before), c.rebuilt) << "mask " << c.mask;
  }
  // A row-id index that is missing: the statement's status is kept.
  const VL_REGINFO missing = registration(6, "PARCELS", 1);
  EXPECT_EQ(DB_table_rebuild_index(db.get(), 0, &missing), -1);
  EXPECT_NE(db->error.vlm_error, 0);
}

TEST_F(TableMaintenance, RebuildsALayersKeyIndexAndTables)
{
  LayerRow layer;
  layer.layer_id = 9;
  layer.owner = test_user();
  layer.table = "PARCELS";
  add_spatial_reference(1);
  add_layer(layer);
  ASSERT_EQ(db.sql("CREATE INDEX a9_ix1 ON parcels (c1, c2)"), 0);
  ASSERT_EQ(db.sql("CREATE TABLE f9 (fid INTEGER)"), 0);
  ASSERT_EQ(db.sql("CREATE INDEX f9_uk ON f9 (fid)"), 0);
  ASSERT_EQ(db.sql("CREATE TABLE s9 (sp_fid INTEGER)"), 0);
  ASSERT_EQ(db.sql("CREATE INDEX s9_ix1 ON s9 (sp_fid)"), 0);
  const auto before = index_files();
  const VL_REGINFO r = registration(5, "PARCELS", 4);
  EXPECT_EQ(DB_table_rebuild_index(db.get(), DB_REBUILD_LAYER_TABLES, &r), 0) << db.log.text();
  EXPECT_EQ(rebuilt_since(before), (std::set<std::string>{"a9_ix1", "f9_uk", "s9_ix1"}));
  for (const char *sql : {"DROP TABLE f9", "DROP TABLE s9", "DROP INDEX a9_ix1"})
    db.sql(sql);
}

TEST_F(TableMaintenance, StatisticsModesAndMasks)
{
  ASSERT_EQ(db.sql("CREATE TABLE bare (a INTEGER)"), 0);
  const struct {
    const char *table, *index, *mode;
    int32_t mask, status;
  } cases[] = {
      {"parcels", nullptr, nullptr, DB_STATS_TABLE, -65},
      {"parcels", nullptr, "", DB_STATS_TABLE, -65},
      {"parcels", nullptr, "DROP TABLE x", DB_STATS_TABLE, -66},
      {"parcels", nullptr, "estimate", DB_STATS_TABLE, 0},
      {"parcels", nullptr, "Compute", 0, 0},
      {"parcels", nullptr, "COMPUTE", DB_STATS_ADDS_TABLE, -178},
      {"parcels", nullptr, "COMPUTE", DB_STATS_ALL, 0},
      {"parcels", nullptr, "COMPUTE", DB_STATS_LAYER_TABLES, -20},
      {"parcels", nullptr, "COMPUTE", DB_STATS_RASTER_TABLES, -226},
      {"parcels", nullptr, "COMPUTE", DB_STATS_XML_TABLES, -343},
      {"parcels", "all", "COMPUTE", DB_STATS_TABLE, 0},
      {"parcels", "ALL", "COMPUTE", DB_STATS_ALL, 0},
      {"parcels", "ix_1", "COMPUTE", DB_STATS_TABLE, 0},
      {"parcels", "ix_1", "COMPUTE", DB_STATS_ALL, -64},
      {"parcels", "no_such_index", "COMPUTE", DB_STATS_TABLE, -64},
      {"parcels", "ix_1 COMPUTE STATISTICS; DROP TABLE bare", "COMPUTE", DB_STATS_TABLE, -66},
      {"bare", "all", "ESTIMATE", DB_STATS_TABLE, -64},
      {"no_such_table", nullptr, "COMPUTE", DB_STATS_TABLE, -37},
      {"parcels; DROP TABLE bare", nullptr, "COMPUTE", DB_STATS_TABLE, -66},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(DB_table_update_dbms_stats(db.get(), c.table, c.index, c.mode, c.mask), c.status)
        << c.table << " " << (c.index ? c.index : "-") << " " << (c.mode ? c.mode : "-") << " "
        << c.mask << "\n"
        << db.log.text();
  }
  EXPECT_EQ(row_estimate("parcels"), "1");
  EXPECT_EQ(row_estimate("bare"), "-1") << "no statement analyzed it";
}

TEST_F(TableMaintenance, StatisticsOfAMultiversionedTablesAddsAndDeletes)
{
  register_table(5, test_user(), "PARCELS", 8);
  for (const char *table : {"a5", "d5"}) {
    ASSERT_EQ(db.sql(std::string("CREATE TABLE ") + table + " (objectid INTEGER)"), 0);
    ASSERT_EQ(db.sql(std::string("INSERT INTO ") + table + " VALUES (1)"), 0);
  }
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", nullptr, "COMPUTE",
                                       DB_STATS_ADDS_TABLE),
            0)
      << db.log.text();
  EXPECT_EQ(row_estimate("a5"), "1");
  EXPECT_EQ(row_estimate("d5"), "-1");
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", nullptr, "COMPUTE", DB_STATS_ALL), 0);
  EXPECT_EQ(row_estimate("d5"), "1");
  EXPECT_EQ(row_estimate("parcels"), "1");
  // Without an index on the adds table only the whole mask goes on.
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", "ALL", "COMPUTE", DB_STATS_ALL), 0);
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", "ALL", "COMPUTE", DB_STATS_ADDS_TABLE),
            -64);
  db.sql("DROP TABLE d5");
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", nullptr, "COMPUTE", DB_STATS_ALL), 0)
      << "a missing deletes table is skipped";
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "parcels", nullptr, "COMPUTE",
                                       DB_STATS_DELETES_TABLE),
            -37);
}

class UuidFill : public TableMaintenance
{
protected:
  void SetUp() override
  {
    TableMaintenance::SetUp();
    ASSERT_EQ(db.sql("CREATE TABLE uuids (objectid INTEGER, uid VARCHAR2(38))"), 0);
  }
  std::string uid(const std::string &table, int32_t id)
  {
    return scalar(db.get(), "SELECT NVL(uid, 'null') FROM " + table +
                                " WHERE objectid = " + std::to_string(id));
  }
};

const std::regex kUuid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");

TEST_F(UuidFill, CommitsAtTheIntervalAndLeavesTheRestToTheCaller)
{
  superuser_ok("INSERT INTO " + schema() +
               ".uuids (objectid) SELECT g FROM generate_series(1, 2500) g");
  db->autocommit_interval = 1000;
  db->operation_count = 0;
  const VL_REGINFO r = registration(6, "UUIDS", 1);
  ASSERT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid"), 0) << db.log.text();
  const std::string committed =
      "SELECT COUNT(*) FROM " + schema() + ".uuids WHERE uid IS NOT NULL";
  EXPECT_EQ(superuser(committed), "2000");
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(DISTINCT uid) FROM uuids"), "2500");
  EXPECT_TRUE(std::regex_match(uid("uuids", 2500), kUuid)) << uid("uuids", 2500);
  db_transaction_rollback(db.get());
  EXPECT_EQ(superuser(committed), "2000");
}

TEST_F(UuidFill, AddsRowsTakeTheirBaseRowsValue)
{
  ASSERT_EQ(db.sql("INSERT INTO uuids (objectid) VALUES (1)"), 0);
  ASSERT_EQ(db.sql("INSERT INTO uuids (objectid) VALUES (2)"), 0);
  ASSERT_EQ(db.sql("CREATE TABLE a6 (objectid INTEGER, uid VARCHAR2(38), state_id INTEGER)"), 0);
  ASSERT_EQ(db.sql("INSERT INTO a6 (objectid, state_id) VALUES (1, 4)"), 0);
  ASSERT_EQ(db.sql("INSERT INTO a6 (objectid, state_id) VALUES (3, 4)"), 0);
  const VL_REGINFO r = registration(6, "UUIDS", 1 | 8);
  ASSERT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid"), 0) << db.log.text();
  const std::string first = uid("uuids", 1);
  EXPECT_TRUE(std::regex_match(first, kUuid)) << first;
  EXPECT_EQ(uid("a6", 1), first);
  EXPECT_TRUE(std::regex_match(uid("a6", 3), kUuid)) << uid("a6", 3);
  EXPECT_NE(uid("a6", 3), uid("uuids", 2));
  // Again: every business row gets a new value, and its adds row with it.
  ASSERT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid"), 0);
  EXPECT_NE(uid("uuids", 1), first);
  EXPECT_EQ(uid("a6", 1), uid("uuids", 1));
}

TEST_F(UuidFill, RefusalsAndAnEmptyTable)
{
  const VL_REGINFO r = registration(6, "UUIDS", 1);
  EXPECT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid"), 0) << "no rows";
  EXPECT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid = NULL; DROP TABLE uuids"), -66);
  VL_REGINFO odd = r;
  std::snprintf(odd.rowid_column, sizeof odd.rowid_column, "1 OR 1=1");
  EXPECT_EQ(DB_table_populate_uuid_column(db.get(), &odd, "uid"), -66);
  // A value the column cannot hold fails the update and rolls it back.
  ASSERT_EQ(db.sql("INSERT INTO uuids (objectid) VALUES (1)"), 0);
  ASSERT_EQ(db.sql("ALTER TABLE uuids MODIFY uid VARCHAR2(10)"), 0);
  EXPECT_EQ(DB_table_populate_uuid_column(db.get(), &r, "uid"), -51);
  EXPECT_EQ(uid("uuids", 1), "null");
}

} // namespace
} // namespace vlmdb::test
