// The upgrade of an older schema's registered tables: row-id sequences,
// the deletes keys of multiversioned tables, other owners left alone, and
// the upgrade log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "versions/multiversion/tests/database/multiversion_fixture.h"
#include "versions/upgrade/schema_upgrade_rules.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"
#include "vlm_temp_folder.h"

namespace vlmdb::test
{
namespace
{

TEST(SchemaUpgradeRules, StartIdsAndRowIdIncrements)
{
  struct Start {
    uint32_t largest, minimum, start;
  };
  for (const Start &c :
       {Start{41, 1000, 1000}, Start{41, 10, 42}, Start{0, 1, 1}, Start{41, 42, 42}})
    EXPECT_EQ(db_upgrade_start_id(c.largest, c.minimum), c.start) << c.largest << "/" << c.minimum;
  struct Increment {
    const char *owner, *table;
    int32_t increment;
  };
  for (const Increment &c :
       {Increment{"vlm", "tdb_x", 1}, Increment{"VLM", "TDB_X", 1}, Increment{"BOB", "tdb_x", 16},
        Increment{"VLM", "TDBX", 16}, Increment{"VLM", "PARCELS", 16}}) {
    EXPECT_EQ(db_upgrade_rowid_increment(c.owner, c.table), c.increment)
        << c.owner << "." << c.table;
  }
}

class SchemaUpgrade : public MultiversionFixture
{
protected:
  void SetUp() override
  {
    MultiversionFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    std::filesystem::create_directory(home.file("etc"));
    ASSERT_EQ(db.sql("CREATE TABLE cities (objectid INTEGER NOT NULL, name VARCHAR2(30))"), 0);
    for (const char *id : {"1", "41", "7"})
      ASSERT_EQ(db.sql(std::string("INSERT INTO cities VALUES (") + id + ", 'c')"), 0);
  }
  void register_cities(int32_t flags, uint32_t minimum_id)
  {
    cities.flags = flags;
    cities.minimum_id = minimum_id;
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date, rowid_column, minimum_id) VALUES (7, "
                 "'CITIES', '" +
                 std::string(test_user()) + "', " + std::to_string(flags) + ", 1000, " +
                 "'OBJECTID', " + std::to_string(minimum_id) + ")");
  }
  int32_t upgrade(int32_t release)
  {
    VL_RELEASE old{};
    old.major = release / 10000;
    old.release = release;
    return SM_convert(db.get(), 0, old);
  }
  std::string log_text()
  {
    std::ifstream in(home.file("etc/upgrade.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  uint32_t next_row_id()
  {
    uint32_t value = 0;
    EXPECT_EQ(DBS_sequence_get_nextval(db.get(), "R7", &value), 0) << db.log.text();
    return value;
  }
  std::string key_columns()
  {
    return scalar(db.get(), "SELECT coalesce(string_agg(column_name, ',' ORDER BY position), "
                            "'none') FROM ALL_CONS_COLUMNS WHERE owner = USER AND "
                            "constraint_name = 'D7_PK'");
  }

  VlmTempFolder home{"vlm-upgrade"};
  ScopedEnv home_setting{"VLMHOME", home.path().c_str()};
};

TEST_F(SchemaUpgrade, RowIdSequenceStartsPastTheLargestIdAndTheMinimum)
{
  struct Case {
    uint32_t minimum_id;
    uint32_t first;
  };
  for (const Case &c : {Case{1000, 1000}, Case{10, 42}}) {
    superuser_ok("DELETE FROM vlm.table_registry");
    db.sql("DROP SEQUENCE r7");
    register_cities(0x2, c.minimum_id);
    ASSERT_EQ(upgrade(90000), 0) << db.log.text() << log_text();
    EXPECT_EQ(next_row_id(), c.first) << c.minimum_id;
    int32_t increment = 0;
    ASSERT_EQ(DBS_sequence_get_increment(db.get(), "R7", &increment), 0);
    EXPECT_EQ(increment, 16);
  }
  const std::string log = log_text();
  EXPECT_NE(log.find("Upgrade Type:   schema\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Scan found " + std::string(test_user()) +
                     ".CITIES (7): / VLM-maintained row ids \n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("with a starting id of 42.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nUpgrade Finish: "), std::string::npos) << log;
}

TEST_F(SchemaUpgrade, AnExistingRowIdSequenceIsRemadeOnlyForReleasesBefore81000)
{
  register_cities(0x2, 1);
  ASSERT_EQ(DBS_sequence_create(db.get(), "R7", 500, 1, 2147483647, 0, DBS_SEQUENCE_NO_CACHE), 0)
      << db.log.text();
  ASSERT_EQ(upgrade(81000), 0) << log_text();
  EXPECT_EQ(next_row_id(), 500u) << "kept";
  ASSERT_EQ(upgrade(80999), 0) << log_text();
  EXPECT_EQ(next_row_id(), 42u) << "made again past the largest row id";
  EXPECT_NE(log_text().find("Deleting existing sequence"), std::string::npos);
}

TEST_F(SchemaUpgrade, OtherOwnersAreNotUpgradedInASchemaUpgrade)
{
  register_cities(0x2, 1);
  superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
               "object_flags, registration_date, rowid_column, minimum_id) VALUES (8, 'ROADS', "
               "'SOMEONE', 2, 1000, 'OBJECTID', 1), (9, 'RIVERS', 'SOMEONE', 2, 1000, "
               "'OBJECTID', 1)");
  ASSERT_EQ(upgrade(90000), 0) << log_text();
  const std::string log = log_text();
  size_t lines = 0;
  for (size_t at = log.find("Not upgrading SOMEONE."); at != std::string::npos;
       at = log.find("Not upgrading SOMEONE.", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2u) << log;
  EXPECT_NE(log.find("Not upgrading SOMEONE.ROADS (8), not owner and not performing global "
                     "upgrade.\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(next_row_id(), 42u);
}

TEST_F(SchemaUpgrade, DeletesKeyIsRebuiltForReleasesBefore83000)
{
  register_cities(VL_REG_MULTIVERSION, 1);
  ASSERT_EQ(DB_registered_table_multiversion(db.get(), &cities, 1), 0) << db.log.text();
  ASSERT_EQ(db.sql("ALTER TABLE d7 DROP CONSTRAINT d7_pk"), 0);
  ASSERT_EQ(upgrade(83000), 0) << log_text();
  EXPECT_EQ(key_columns(), "none") << "kept as it was";
  ASSERT_EQ(upgrade(82999), 0) << log_text();
  EXPECT_EQ(key_columns(), "DELETED_AT,VLM_DELETES_ROW_ID,VLM_STATE_ID") << log_text();
  EXPECT_NE(log_text().find("Constraint " + std::string(test_user()) + ".D7_PK on deletes table " +
                            test_user() + ".D7 successfully upgraded.\n"),
            std::string::npos)
      << log_text();
  // A key that is there is dropped and made again.
  ASSERT_EQ(upgrade(82999), 0) << log_text();
  EXPECT_EQ(key_columns(), "DELETED_AT,VLM_DELETES_ROW_ID,VLM_STATE_ID");
}

TEST_F(SchemaUpgrade, LayersGetFeatureIdSequencesUnlessTheirShapesAreObjects)
{
  superuser_ok("DELETE FROM vlm.spatial_references WHERE srid = 1");
  add_spatial_reference(1);
  struct Case {
    int32_t eflags;
    const char *line;
  };
  const Case cases[] = {
      {0x01000002, "Sequence " /* made past the largest feature id */},
      {0x08000002, " is a spatial type layer, no sequence is required.\n"},
  };
  for (const Case &c : cases) {
    superuser_ok("DELETE FROM vlm.table_registry; DELETE FROM vlm.layers");
    db.sql("DROP SEQUENCE i9");
    db.sql("DROP TABLE f9");
    LayerRow row;
    row.layer_id = 9;
    row.owner = test_user();
    row.table = "CITIES";
    row.eflags = c.eflags;
    row.minimum_id = "5";
    add_layer(row);
    register_cities(0x4, 1);
    ASSERT_EQ(db.sql("CREATE TABLE f9 (fid INTEGER)"), 0);
    ASSERT_EQ(db.sql("INSERT INTO f9 VALUES (33)"), 0);
    ASSERT_EQ(upgrade(90000), 0) << log_text();
    EXPECT_NE(log_text().find(c.line), std::string::npos) << log_text();
    uint32_t next = 0;
    if (c.eflags & 0x01000000) {
      ASSERT_EQ(DBS_sequence_get_nextval(db.get(), "I9", &next), 0) << log_text();
      EXPECT_EQ(next, 34u);
      int32_t increment = 0;
      ASSERT_EQ(DBS_sequence_get_increment(db.get(), "I9", &increment), 0);
      EXPECT_EQ(increment, 10);
    } else {
      EXPECT_EQ(DBS_sequence_exists(db.get(), "I9"), -400);
    }
  }
  db.sql("DROP TABLE f9");
  superuser_ok("DELETE FROM vlm.layers");
}

} // namespace
} // namespace vlmdb::test
