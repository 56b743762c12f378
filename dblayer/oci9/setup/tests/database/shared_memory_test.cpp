// The id sequences and shared tables, and the storage clauses read from
// the keyword table, on an empty schema.
#include <gtest/gtest.h>

#include <string>

#include "core/systables/systab_config.h"
#include "core/systables/tests/database/admin_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

class SharedMemory : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
    // The tables whose ids the sequences continue, empty.
    for (const char *table :
         {"layers (layer_id INTEGER)", "table_registry (registration_id INTEGER)",
          "raster_columns (rastercolumn_id INTEGER)", "versions (version_id INTEGER)",
          "metadata (record_id INTEGER)", "locators (locator_id INTEGER)"}) {
      ASSERT_EQ(admin.run(std::string("CREATE TABLE ") + table), 0) << table;
    }
  }
  std::string next_value(const char *sequence)
  {
    return admin.scalar(std::string("SELECT VLM.") + sequence + ".NEXTVAL FROM dual");
  }
  Admin admin;
};

TEST_F(SharedMemory, FreshSchemaGetsEverythingOnceAndAgain)
{
  ASSERT_EQ(admin.run("INSERT INTO layers VALUES (57)"), 0);
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  EXPECT_EQ(next_value("LAYER_ID_GENERATOR"), "58");
  for (const char *sequence :
       {"TABLE_ID_GENERATOR", "RASTERCOLUMN_ID_GENERATOR", "VERSION_ID_GENERATOR",
        "METADATA_ID_GENERATOR", "LOCATOR_ID_GENERATOR", "CONNECTION_ID_GENERATOR"}) {
    EXPECT_EQ(next_value(sequence), "1") << sequence;
  }
  for (const char *table : {"layer_locks", "state_locks", "table_locks", "object_locks",
                            "process_information", "lineages_modified"}) {
    EXPECT_EQ(admin.scalar(std::string("SELECT COUNT(*) FROM VLM.") + table), "0") << table;
  }
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.vlm_tables_modified"), "5");
  EXPECT_EQ(DB_instance_shared_memory_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(DB_instance_has_dbs_tables(admin.get()), 0);

  // Again: nothing new, the indexes count as made; a sequence does not
  // restart.
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  EXPECT_EQ(next_value("LAYER_ID_GENERATOR"), "59");
  EXPECT_EQ(admin.column("SELECT index_name FROM user_indexes WHERE index_name IN "
                         "('TABLE_LOCKS_IDX1', 'PROCESS_IDX1', 'VLM_TABLES_MOD_IDX1', "
                         "'LINEAGES_MOD_IDX1') ORDER BY index_name"),
            "LINEAGES_MOD_IDX1,PROCESS_IDX1,TABLE_LOCKS_IDX1,VLM_TABLES_MOD_IDX1");
}

TEST_F(SharedMemory, TablesModifiedWithoutItsFiveRowsIsMadeAgain)
{
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  ASSERT_EQ(admin.run("DELETE FROM vlm_tables_modified WHERE ROWNUM = 1"), 0);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.vlm_tables_modified"), "4");
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.vlm_tables_modified"), "5");
}

TEST_F(SharedMemory, CheckNamesWhatIsMissing)
{
  EXPECT_EQ(DB_instance_has_dbs_tables(admin.get()), -37);
  EXPECT_EQ(DB_instance_shared_memory_exists(admin.get()), -1);
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  ASSERT_EQ(admin.run("DROP SEQUENCE connection_id_generator"), 0);
  EXPECT_EQ(DB_instance_shared_memory_exists(admin.get()), -37);
  EXPECT_NE(admin.log().find("\nError locating Velmor system tables and stored procedures "
                             "(VLM.CONNECTION_ID_GENERATOR).\nRun Velmor setup utility"),
            std::string::npos)
      << admin.log();

  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
  ASSERT_EQ(admin.run("DROP TABLE lineages_modified"), 0);
  EXPECT_EQ(DB_instance_shared_memory_exists(admin.get()), -37);
  EXPECT_NE(admin.log().find("ERROR in testing VLM.LINEAGES_MODIFIED's existence.\nError: -37\n"),
            std::string::npos);
}

TEST_F(SharedMemory, LayerSequenceFailureIsMinusOne)
{
  ASSERT_EQ(admin.run("DROP TABLE layers"), 0);
  EXPECT_EQ(DB_instance_shared_memory_create(admin.get()), -1);
  EXPECT_NE(
      admin.log().find("ERROR in creating LAYERS sequence.\nError: -51\nDBMS error code: 942"),
      std::string::npos)
      << admin.log();
}

TEST_F(SharedMemory, StorageClausesOfTheKeywordTable)
{
  DB_SYSTAB_CONFIG config{};
  EXPECT_EQ(
      DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm", &config),
      -287);
  EXPECT_EQ(config.hit_count, 0);
  EXPECT_NE(admin.log().find("DB_read_system_tab_storage_config() Warning: DBTUNE Parameters not "
                             "found: -287\n"),
            std::string::npos);

  ASSERT_EQ(admin.run("CREATE TABLE dbtune (keyword VARCHAR2(32) NOT NULL, parameter_name "
                      "VARCHAR2(32) NOT NULL, config_string VARCHAR2(2048) NULL)"),
            0);
  for (const char *row :
       {"'DEFAULTS', 'B_STORAGE', 'PCTFREE 1'", "'DEFAULTS', 'B_INDEX_USER', 'PCTFREE 2'",
        "'DEFAULTS', 'B_INDEX_ROWID', 'PCTFREE 3'", "'DEFAULTS', 'UI_TEXT', 'x'",
        "'OTHER', 'B_STORAGE', 'PCTFREE 9'"}) {
    ASSERT_EQ(admin.run(std::string("INSERT INTO dbtune VALUES (") + row + ")"), 0) << row;
  }
  // DEFAULTS alone: the keyword was not found.
  EXPECT_EQ(
      DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm", &config), 0);
  EXPECT_EQ(config.hit_count, 0);
  EXPECT_STREQ(config.clauses[DB_SYSTAB_B_STORAGE], "");

  ASSERT_EQ(admin.run("INSERT INTO dbtune VALUES ('DATA_DICTIONARY', 'B_STORAGE', 'PCTFREE 7')"),
            0);
  EXPECT_EQ(
      DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm", &config), 0);
  EXPECT_EQ(config.hit_count, 104);
  EXPECT_STREQ(config.clauses[DB_SYSTAB_B_STORAGE], "PCTFREE 7");
  EXPECT_STREQ(config.clauses[DB_SYSTAB_B_INDEX_USER], "PCTFREE 2");
  EXPECT_STREQ(config.clauses[DB_SYSTAB_B_INDEX_ROWID], "PCTFREE 3");
  for (int32_t slot = DB_SYSTAB_STATES_TABLE; slot < DB_SYSTAB_CLAUSE_COUNT; ++slot)
    EXPECT_STREQ(config.clauses[slot], "") << slot;

  // The shared tables take the configured index clause.
  ASSERT_EQ(DB_instance_shared_memory_create(admin.get()), 0) << admin.log();
}

} // namespace
} // namespace vlmdb::test
