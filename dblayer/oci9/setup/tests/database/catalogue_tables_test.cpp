// Locators, the XML catalogue, the column registry, the server
// configuration and DBTUNE tests, and the emptying of DBTUNE.
#include <gtest/gtest.h>

#include <string>

#include "core/systables/tests/database/admin_fixture.h"
#include "setup/package_file.h"
#include "vlm_build_paths.h"
#include "vlm_dbsetup.h"
#include "vlm_dbsystem_tables.h"

namespace
{

using vlmdb::test::superuser;

class CatalogueTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
  }
  vlmdb::test::Admin admin;
};

TEST_F(CatalogueTables, OlderLocatorsAreMovedIntoTheNewTable)
{
  EXPECT_EQ(DB_instance_vlmlocators_table_exists(admin.get()), -37);
  ASSERT_EQ(admin.run("CREATE TABLE vlmlocators (locator_id INTEGER NOT NULL, name VARCHAR2(32) "
                      "NOT NULL, owner VARCHAR2(32) NOT NULL, category VARCHAR2(32) NOT NULL, "
                      "type INTEGER NOT NULL, description VARCHAR2(64) NULL)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO vlmlocators VALUES (3, 'streets', 'BOB', 'Address', 1, 'x')"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO vlmlocators VALUES (4, 'zones', 'BOB', 'Zone', 2, NULL)"), 0);
  EXPECT_EQ(DB_instance_vlmlocators_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT name FROM VLM.locators ORDER BY locator_id"), "streets,zones");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables WHERE table_name = 'VLMLOCATORS'"), "0");
  EXPECT_EQ(DB_instance_vlmlocators_table_exists(admin.get()), 0);
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', 'vlm.locators', 'SELECT')"), "t");
}

class XmlTables : public CatalogueTables
{
protected:
  void SetUp() override
  {
    CatalogueTables::SetUp();
    ASSERT_EQ(DB_instance_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  }
  std::string sequences()
  {
    return admin.column("SELECT sequence_name FROM user_sequences WHERE sequence_name LIKE "
                        "'XML%' ORDER BY 1");
  }
};

TEST_F(XmlTables, MadeWithTheirSequencesAndFoundAfterwards)
{
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(sequences(), "XML_COLUMN_ID_GENERATOR,XML_INDEX_ID_GENERATOR,XML_TAG_ID_GENERATOR");
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_indexes WHERE index_name LIKE "
                         "'XML_INDEXTAGS_IX_'"),
            "2");
  for (const char *table : {"vlm_xml_indexes", "vlm_xml_index_tags", "vlm_xml_columns"})
    EXPECT_EQ(superuser(std::string("SELECT has_table_privilege('public', 'vlm.") + table +
                        "', 'SELECT')"),
              "t");
  // Run again, everything is found.
  EXPECT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
}

TEST_F(XmlTables, OnlyTheIndexesTableThereGetsTheOtherTwo)
{
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  ASSERT_EQ(admin.run("DROP TABLE vlm_xml_columns"), 0);
  ASSERT_EQ(admin.run("DROP TABLE vlm_xml_index_tags"), 0);
  ASSERT_EQ(admin.run("DROP SEQUENCE XML_COLUMN_ID_GENERATOR"), 0);
  // The tags sequence stays: one that exists does not fail the creation.
  ASSERT_EQ(admin.scalar("SELECT VLM.XML_INDEX_ID_GENERATOR.NEXTVAL FROM dual"), "1");
  ASSERT_EQ(admin.scalar("SELECT VLM.XML_INDEX_ID_GENERATOR.NEXTVAL FROM dual"), "2");
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(sequences(), "XML_COLUMN_ID_GENERATOR,XML_INDEX_ID_GENERATOR,XML_TAG_ID_GENERATOR");
  EXPECT_EQ(admin.scalar("SELECT VLM.XML_INDEX_ID_GENERATOR.NEXTVAL FROM dual"), "3");
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), 0);
}

TEST_F(XmlTables, ColumnsTableWithoutFlagsGetsThem)
{
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_columns (column_id, registration_id, column_name) "
                      "SELECT 1, 1, 'DOC' FROM dual WHERE 1 = 0"),
            0);
  ASSERT_EQ(admin.run("ALTER TABLE vlm_xml_columns DROP COLUMN xflags"), 0);
  ASSERT_EQ(admin.run("INSERT INTO table_registry (registration_id, table_name, owner, "
                      "rowid_column, object_flags, registration_date, minimum_id) VALUES (1, 'T', "
                      "'VLM', 'OBJECTID', 0, 0, 1)"),
            0)
      << admin.log();
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_columns (column_id, registration_id, column_name) "
                      "VALUES (1, 1, 'DOC')"),
            0);
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT xflags FROM vlm_xml_columns"), "0");
}

TEST_F(XmlTables, TagsOfTheOlderLayoutAreMigrated)
{
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  ASSERT_EQ(admin.run("DROP TABLE vlm_xml_index_tags"), 0);
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_indexes VALUES (7, 'IX', 'VLM', 1, NULL)"), 0);
  ASSERT_EQ(admin.run("CREATE TABLE vlm_xml_index_tags (index_id INTEGER NOT NULL, tag_id INTEGER "
                      "NOT NULL, is_excluded INTEGER NOT NULL, CONSTRAINT xml_indextags_pk "
                      "PRIMARY KEY (index_id, tag_id), CONSTRAINT xml_indextags_fk1 FOREIGN KEY "
                      "(index_id) REFERENCES vlm_xml_indexes (index_id))"),
            0);
  ASSERT_EQ(admin.run("CREATE TABLE vlm_xml_tags (tag_id INTEGER NOT NULL, tag_name "
                      "NVARCHAR2(1024), data_type INTEGER, tag_alias INTEGER, description "
                      "VARCHAR(64))"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_tags VALUES (11, '/a/b', 1, NULL, 'first')"), 0);
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_tags VALUES (12, '/a/c', 2, 3, NULL)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_index_tags VALUES (7, 11, 0)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO vlm_xml_index_tags VALUES (7, 12, 1)"), 0);
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(admin.column("SELECT tag_name || ':' || data_type || ':' || is_excluded FROM "
                         "vlm_xml_index_tags ORDER BY tag_id"),
            "/a/b:1:0,/a/c:2:1");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables WHERE table_name IN ('VLM_XML_TAGS', "
                         "'VLM_XML_INDEX_TAGS_TEMP')"),
            "0");
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), 0);
  // The cascade of the new layout holds.
  ASSERT_EQ(admin.run("DELETE FROM vlm_xml_indexes"), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM vlm_xml_index_tags"), "0");
}

TEST_F(CatalogueTables, ColumnRegistryMadeEmptyWithoutRegistrations)
{
  ASSERT_EQ(DB_instance_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(DB_instance_column_registry_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_column_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(DB_instance_column_registry_table_exists(admin.get()), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM column_registry"), "0");
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', 'vlm.column_registry', 'SELECT')"),
            "t");
}

// A schema whose tables were registered before the registry existed: the
// registry is filled from them, or dropped again when one cannot be read.
class ColumnRegistryFill : public CatalogueTables
{
protected:
  void SetUp() override
  {
    CatalogueTables::SetUp();
    ASSERT_EQ(DB_instance_system_tables_create(admin.get(), nullptr), 0) << admin.log();
    ASSERT_EQ(admin.run("DROP TABLE column_registry"), 0);
  }
  void register_table(int32_t id, const char *table, int32_t flags)
  {
    ASSERT_EQ(admin.run("INSERT INTO table_registry (registration_id, table_name, owner, "
                        "rowid_column, object_flags, registration_date, minimum_id) VALUES (" +
                        std::to_string(id) + ", '" + table + "', 'VLM', 'OBJECTID', " +
                        std::to_string(flags) + ", 0, 1)"),
              0)
        << admin.log();
  }
};

TEST_F(ColumnRegistryFill, RowsOfEveryRegisteredColumn)
{
  ASSERT_EQ(admin.run("CREATE TABLE parcels (objectid INTEGER NOT NULL, name VARCHAR2(20), shape "
                      "INTEGER NOT NULL, scan BLOB, raw_bytes LONG RAW, image INTEGER)"),
            0);
  ASSERT_EQ(admin.run("CREATE TABLE notes (objectid INTEGER, body VARCHAR2(10) NOT NULL)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO spatial_references (srid, falsex, falsey, xyunits, falsez, "
                      "zunits, falsem, munits, object_flags, srtext) VALUES (1, 0, 0, 1, 0, 1, "
                      "0, 1, 0, 'UNKNOWN')"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO layers (layer_id, description, owner, table_name, "
                      "spatial_column, eflags, layer_mask, gsize1, gsize2, gsize3, minx, miny, "
                      "maxx, maxy, cdate, srid, base_layer_id) VALUES (7, 'lots', 'VLM', "
                      "'PARCELS', 'SHAPE', 16777216, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0)"),
            0)
      << admin.log();
  ASSERT_EQ(admin.run("INSERT INTO raster_columns VALUES (3, 'photos', NULL, 'VLM', 'PARCELS', "
                      "'IMAGE', 0, NULL, NULL, 0, 0, NULL)"),
            0)
      << admin.log();
  register_table(1, "PARCELS", 0x4 | 0x40 | 0x1 | 0x2); // row ids kept by the server
  register_table(2, "NOTES", 0x1);                // row ids kept by the user
  ASSERT_EQ(DB_instance_column_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  struct Row {
    const char *table;
    const char *column;
    const char *flags;
    const char *object_id;
    const char *description;
  };
  const Row rows[] = {
      {"PARCELS", "OBJECTID", "3", "", ""},
      {"PARCELS", "NAME", "4", "", ""},
      {"PARCELS", "SHAPE", "65536", "7", "lots"}, // binary layer, NOT NULL
      {"PARCELS", "SCAN", "20", "", ""},          // BLOB, nullable
      {"PARCELS", "RAW_BYTES", "12", "", ""},     // LONG RAW, nullable
      {"PARCELS", "IMAGE", "524292", "3", "photos"},
      {"NOTES", "OBJECTID", "5", "", ""},         // user row ids, nullable
      {"NOTES", "BODY", "0", "", ""},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(admin.scalar(std::string("SELECT object_flags || ',' || object_id || ',' || "
                                       "description FROM column_registry WHERE owner = 'VLM' "
                                       "AND table_name = '") +
                           row.table + "' AND column_name = '" + row.column + "'"),
              std::string(row.flags) + "," + row.object_id + "," + row.description)
        << row.table << "." << row.column;
  }
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM column_registry"), "8");
}

TEST_F(ColumnRegistryFill, ARegisteredTableThatIsGoneDropsTheRegistry)
{
  ASSERT_EQ(admin.run("CREATE TABLE kept (objectid INTEGER)"), 0);
  register_table(1, "KEPT", 0x1);
  register_table(2, "GONE", 0x1);
  EXPECT_LT(DB_instance_column_registry_table_create(admin.get(), nullptr), 0);
  EXPECT_NE(admin.log().find("Table VLM.GONE either does not exist or cannot be accessed by the "
                             "VLM user account."),
            std::string::npos)
      << admin.log();
  EXPECT_EQ(DB_instance_column_registry_table_exists(admin.get()), -37);
}

TEST_F(CatalogueTables, ColumnRegistryFlagsOfRelease90)
{
  ASSERT_EQ(DB_instance_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  ASSERT_EQ(DB_instance_column_registry_table_create(admin.get(), nullptr), 0) << admin.log();
  ASSERT_EQ(admin.run("CREATE TABLE layers (owner VARCHAR2(32), table_name VARCHAR2(160), "
                      "spatial_column VARCHAR2(32), eflags INTEGER)"),
            0);
  struct Row {
    const char *table;
    int32_t flags;
    int64_t layer_flags;
    const char *after;
  };
  const Row rows[] = {
      {"BIN", 0x10000, 0x01000000, "65540"},          // binary: rewritten with nulls allowed
      {"KEPT", 65540, 0x10000000, "65540"},           // already in the new form
      {"SDO", 0x20000, 0x08000000, "131076"},         // Oracle Spatial object
      {"BLOBS", 0, 0x10000000 | 0x01000000, "65540"}, // binary is tested first
      {"WKB", 0, 0x02000000, "2097156"},              // well-known binary
  };
  for (const Row &row : rows) {
    ASSERT_EQ(admin.run(std::string("INSERT INTO column_registry VALUES ('") + row.table +
                        "', 'BOB', 'SHAPE', 8, NULL, NULL, NULL, " + std::to_string(row.flags) +
                        ", 1)"),
              0);
    ASSERT_EQ(admin.run(std::string("INSERT INTO layers VALUES ('BOB', '") + row.table +
                        "', 'SHAPE', " + std::to_string(row.layer_flags) + ")"),
              0);
  }
  // More rows than one batch.
  for (int i = 0; i < 23; ++i) {
    const std::string table = "MANY" + std::to_string(i);
    ASSERT_EQ(admin.run("INSERT INTO column_registry VALUES ('" + table +
                        "', 'BOB', 'SHAPE', 8, NULL, NULL, NULL, 0, 1)"),
              0);
    ASSERT_EQ(admin.run("INSERT INTO layers VALUES ('BOB', '" + table + "', 'SHAPE', 16777216)"),
              0);
  }
  // Other types are not looked at.
  ASSERT_EQ(admin.run("INSERT INTO column_registry VALUES ('BIN', 'BOB', 'NAME', 5, 32, NULL, "
                      "NULL, 4, NULL)"),
            0);
  ASSERT_EQ(DB_instance_column_regsitry_migrate90(admin.get()), 0) << admin.log();
  for (const Row &row : rows)
    EXPECT_EQ(admin.scalar(std::string("SELECT object_flags FROM column_registry WHERE "
                                       "column_name = 'SHAPE' AND table_name = '") +
                           row.table + "'"),
              row.after)
        << row.table;
  EXPECT_EQ(admin.scalar("SELECT object_flags FROM column_registry WHERE column_name = 'NAME'"),
            "4");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM column_registry WHERE table_name LIKE 'MANY%' AND "
                         "object_flags = 65540"),
            "23");

  ASSERT_EQ(admin.run("INSERT INTO column_registry VALUES ('ODD', 'BOB', 'SHAPE', 8, NULL, NULL, "
                      "NULL, 0, 1)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO layers VALUES ('BOB', 'ODD', 'SHAPE', 4)"), 0);
  EXPECT_EQ(DB_instance_column_regsitry_migrate90(admin.get()), -51);
  EXPECT_NE(admin.log().find("Invalid storage type [BOB.ODD.SHAPE] (4)"), std::string::npos);
}

TEST_F(CatalogueTables, ServerConfigurationAndKeywordTables)
{
  EXPECT_EQ(DB_instance_svr_config_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_svr_config_tables_create(admin.get(), nullptr), 0) << admin.log();
  EXPECT_EQ(DB_instance_svr_config_table_exists(admin.get()), 0);
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', 'vlm.server_config', 'SELECT')"), "t");
  EXPECT_EQ(DB_instance_svr_config_tables_create(admin.get(), nullptr), -51);
  EXPECT_NE(admin.log().find("Error creating server_config table: -51"), std::string::npos);

  EXPECT_EQ(DB_instance_dbtune_table_exists(admin.get()), -37);
  ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr), 0);
  EXPECT_EQ(DB_instance_dbtune_table_exists(admin.get()), 0);
}

TEST_F(CatalogueTables, UpgradeEntryPointsAnswerZero)
{
  EXPECT_EQ(DB_instance_metadata_table_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_layers_table_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_raster_tables_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_rascol_constraint_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_modified_table_grant(admin.get()), 0);
}

} // namespace

namespace
{

// The keyword table is emptied in the caller's transaction: a rollback
// after a failed load gives the rows back.
TEST_F(CatalogueTables, EmptiedKeywordTableComesBackWithARollback)
{
  for (const char *file : {"/lib/vlm_util.sps", "/lib/dbtune_util.sps", "/lib/dbtune_util.spb"})
    ASSERT_EQ(db_package_file_load(admin.get(), (std::string(vlm_build::home_dir) + file).c_str()), 0)
        << admin.log();
  EXPECT_EQ(db_execute_ddlsql(admin.get(), "BEGIN vlm.dbtune_util.truncate_dbtune; END;", 0,
                              DB_EXEC_DEFAULT),
            942);
  ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr), 0);
  ASSERT_EQ(admin.run("INSERT INTO dbtune VALUES ('DEFAULTS', 'B_STORAGE', 'PCTFREE 5')"), 0);
  ASSERT_EQ(db_execute_ddlsql(admin.get(), "BEGIN vlm.dbtune_util.truncate_dbtune; END;", 0,
                              DB_EXEC_DEFAULT),
            0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM dbtune"), "0");
  ASSERT_EQ(db_transaction_rollback(admin.get()), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM dbtune"), "1");
}

} // namespace

namespace
{

DB_RELEASE_ROW release_row(int32_t major, int32_t minor, int32_t release)
{
  DB_RELEASE_ROW row{};
  row.release.major = major;
  row.release.minor = minor;
  row.release.release = release;
  row.vlmsvr_rel_low = 80000;
  std::snprintf(row.release.desc, sizeof row.release.desc, "an earlier set-up");
  return row;
}

TEST_F(CatalogueTables, DriverRefusesAnotherMajorRelease)
{
  for (int32_t release : {83000, 100000}) {
    admin.clear_schema();
    const DB_RELEASE_ROW row = release_row(release / 10000, release / 1000 % 10, release);
    ASSERT_EQ(DB_instance_release_table_create(admin.get(), &row, nullptr), 0) << admin.log();
    EXPECT_EQ(DB_instance_system_tables_create(admin.get(), nullptr), -88);
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables"), "1");
  }
  EXPECT_NE(admin.log().find("Previous VLM Server Release 8.3.0 is not compatible with the "
                             "current Release 9.1.0.\n\n"),
            std::string::npos)
      << admin.log();
}

TEST_F(CatalogueTables, DriverStopsAtALayersTableToUpgrade)
{
  const DB_RELEASE_ROW row = release_row(9, 1, 91003);
  ASSERT_EQ(DB_instance_release_table_create(admin.get(), &row, nullptr), 0) << admin.log();
  ASSERT_EQ(admin.run("CREATE TABLE layers (layer_id INTEGER)"), 0);
  EXPECT_EQ(DB_instance_system_tables_create(admin.get(), nullptr), -1);
  const std::string log = admin.log();
  const size_t made = log.find("SPATIAL_REFERENCES table being created...\nSPATIAL_REFERENCES "
                               "table created...\nGEOMETRY_COLUMNS table being created...\n"
                               "GEOMETRY_COLUMNS table created...\n");
  ASSERT_NE(made, std::string::npos) << log;
  EXPECT_NE(log.find("Need to upgrade VLM table schema.\n", made), std::string::npos) << log;
  EXPECT_EQ(log.find("LAYERS table being created"), std::string::npos);
  EXPECT_EQ(log.find("VERSION table created"), std::string::npos);
}

} // namespace
