// The fixture of the state-row tests: one connection for the program with
// the log-file tables, the registry and the catalog tables, and the table
// PARCELS of registration 7 versioned by hand over the state tree 0 -> 1
// -> 2 (lineage 1) beside 0 -> 3 (lineage 3).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/tests/database/layers_connection.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{

constexpr int32_t kLayer = 9;
constexpr const char *kLineage1 = "0,1";
constexpr const char *kLineage2 = "0,1,2";
constexpr const char *kLineage3 = "0,3";

class StateRows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
    set_keyword("LOGFILE_DEFAULTS", {});
    make_state_tree();
    connection = new LayersConnection;
    ASSERT_EQ(connection->status, 0);
    (*connection)->logfiles.enabled = 1;
    (*connection)->logfiles.session_tag = 4321;
    ASSERT_EQ(DB_log_system_tables_create(connection->get()), 0) << connection->log.text();
  }
  static void TearDownTestSuite()
  {
    delete connection;
    connection = nullptr;
  }
  void TearDown() override
  {
    if (parcels.flags & VL_REG_XML)
      drop_xml_column();
  }
  void SetUp() override
  {
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->status, 0);
    make_versioned_tables(db.get(), "parcels", 7,
                          "objectid INTEGER, name VARCHAR2(20), shape INTEGER");
    ASSERT_FALSE(HasFatalFailure());
    // Base 10..12. State 1 adds 13 and deletes 12; state 2 replaces 11;
    // state 3 adds 14 and 15, deletes 15 again and deletes 10, 11 and 12.
    for (const char *sql :
         {"INSERT INTO parcels VALUES (10, 'a', 100), (11, 'b', 101), (12, 'c', 102)",
          "INSERT INTO a7 VALUES (13, 'd', 103, 1), (11, 'b2', 101, 2), (14, 'e', 104, 3), "
          "(15, 'f', 105, 3)",
          "INSERT INTO d7 (vlm_state_id, vlm_deletes_row_id, deleted_at) VALUES (0, 12, 1), "
          "(0, 11, 2), (3, 15, 3), (0, 10, 3), (0, 12, 3), (0, 11, 3)"}) {
      ASSERT_EQ(db.sql(sql), 0) << sql;
    }
  }
  // The rows "id:name" a lineage sees, computed from the three tables.
  std::string view(const std::string &lineage)
  {
    return scalar(db.get(),
                  "SELECT string_agg(objectid || ':' || name, ' ' ORDER BY objectid) FROM ("
                  "SELECT b.objectid, b.name FROM parcels b WHERE NOT EXISTS (SELECT 1 FROM d7 d "
                  "WHERE d.vlm_state_id = 0 AND d.vlm_deletes_row_id = b.objectid AND "
                  "d.deleted_at IN (" +
                      lineage +
                      ")) UNION ALL SELECT a.objectid, a.name FROM a7 a "
                      "WHERE a.vlm_state_id IN (" +
                      lineage +
                      ") AND NOT EXISTS (SELECT 1 FROM d7 d "
                      "WHERE d.vlm_state_id = a.vlm_state_id AND d.vlm_deletes_row_id = a.objectid "
                      "AND d.deleted_at IN (" +
                      lineage + "))) v");
  }
  // PARCELS as the layer 9 of shape column SHAPE, with its empty feature
  // table F9 and grid index table S9.
  void use_layer()
  {
    superuser_ok("DELETE FROM vlm.layers WHERE layer_id = " + std::to_string(kLayer));
    superuser_ok("DELETE FROM vlm.spatial_references WHERE srid = 1");
    add_spatial_reference(1);
    add_layer(LayerRow{.layer_id = kLayer, .owner = test_user(), .table = "PARCELS"});
    parcels.flags |= VL_REG_LAYER;
    for (const char *sql : {"DROP TABLE f9", "DROP TABLE s9"})
      db.sql(sql);
  }
  std::string logfile_count()
  {
    return scalar(db.get(), "SELECT count(*) FROM vlm_logfiles");
  }
  // PARCELS with its SHAPE column as the XML column 700, whose document
  // table holds a document for every shape id the rows hold (100..105).
  void use_xml_column()
  {
    superuser_ok("CREATE TABLE IF NOT EXISTS vlm.vlm_xml_columns (column_id INTEGER NOT NULL, "
                 "registration_id INTEGER NOT NULL, column_name VARCHAR (32) NOT NULL, index_id "
                 "INTEGER NULL, minimum_id INTEGER NULL, config_keyword VARCHAR (32) NULL, xflags "
                 "INTEGER DEFAULT 0); GRANT SELECT ON vlm.vlm_xml_columns TO PUBLIC");
    superuser_ok("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 700; DELETE FROM "
                 "vlm.table_registry WHERE registration_id = 7");
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date) VALUES (7, 'PARCELS', '" +
                 std::string(test_user()) + "', 0, 0)");
    superuser_ok("INSERT INTO vlm.vlm_xml_columns (column_id, registration_id, column_name) "
                 "VALUES (700, 7, 'SHAPE')");
    db.sql("DROP TABLE vlm_xml_doc700");
    ASSERT_EQ(db.sql("CREATE TABLE vlm_xml_doc700 (vlm_xml_id INTEGER, xml_doc BLOB)"), 0);
    ASSERT_EQ(db.sql("INSERT INTO vlm_xml_doc700 SELECT n, NULL FROM generate_series(100, 105) n"),
              0);
    parcels.flags |= VL_REG_XML;
    // The worker's registration of PARCELS marks its XML columns.
    xml_registration = parcels;
    (*connection)->init.registration_find_by_name = [](void *, const char *table,
                                                       VL_REGINFO *found) {
      if (!std::strstr(table, "PARCELS"))
        return -220;
      *found = xml_registration;
      return 0;
    };
  }
  void drop_xml_column()
  {
    (*connection)->init.registration_find_by_name = nullptr;
    db_xml_cache_free(connection->get());
    superuser_ok("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 700; DELETE FROM "
                 "vlm.table_registry WHERE registration_id = 7");
    db.sql("DROP TABLE vlm_xml_doc700");
  }
  // The documents left, and whether they are exactly those a row holds.
  std::string documents()
  {
    return ordered_rows(db.get(), "vlm_xml_doc700", "vlm_xml_id || ''");
  }
  std::string held_documents()
  {
    return scalar(db.get(), "SELECT string_agg(shape || '', ' ' ORDER BY shape) FROM (SELECT "
                            "shape FROM parcels UNION SELECT shape FROM a7) held");
  }

  std::string adds()
  {
    return ordered_rows(db.get(), "a7", "objectid || '@' || vlm_state_id");
  }

  static inline LayersConnection *connection = nullptr;
  static inline VL_REGINFO xml_registration{};
  LayersConnection &db = *connection;
  VL_REGINFO parcels = versioned_registration(7, "PARCELS");
};

} // namespace vlmdb::test
