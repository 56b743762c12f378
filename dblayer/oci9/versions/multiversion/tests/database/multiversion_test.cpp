// Multiversioning a registered table and removing its versioning again.
#include <gtest/gtest.h>

#include <string>

#include "versions/multiversion/tests/database/multiversion_fixture.h"

namespace vlmdb::test
{
namespace
{

class Multiversion : public MultiversionFixture
{
protected:
  void make_cities(const char *more_sql = nullptr)
  {
    ASSERT_EQ(db.sql("CREATE TABLE cities (objectid INTEGER NOT NULL, name VARCHAR2(30), "
                     "pop NUMBER(10))"),
              0);
    for (const char *sql : {"CREATE INDEX cities_name_index ON cities (name)",
                            "CREATE UNIQUE INDEX cities_rowid ON cities (objectid)", more_sql}) {
      if (sql)
        ASSERT_EQ(db.sql(sql), 0) << sql;
    }
    register_cities();
  }
  std::string tables()
  {
    return scalar(db.get(), "SELECT count(*) FROM USER_TABLES WHERE table_name IN ('A7', 'D7')");
  }
  std::string constraint_columns(const std::string &constraint)
  {
    return scalar(db.get(), "SELECT string_agg(column_name, ',' ORDER BY position) FROM "
                            "ALL_CONS_COLUMNS WHERE owner = USER AND constraint_name = '" +
                                constraint + "'");
  }
};

TEST_F(Multiversion, OnMakesTheAddsAndDeletesTablesAndOffDropsThem)
{
  make_cities();
  ASSERT_EQ(DB_registered_table_multiversion(db.get(), &cities, 1), 0) << db.log.text();
  EXPECT_EQ(tables(), "2");
  EXPECT_EQ(constraint_columns("A7_PK"), "VLM_STATE_ID,OBJECTID");
  EXPECT_EQ(constraint_columns("D7_PK"), "DELETED_AT,VLM_DELETES_ROW_ID,VLM_STATE_ID");
  EXPECT_EQ(scalar(db.get(), "SELECT string_agg(index_name, ' ' ORDER BY index_name) FROM "
                             "USER_INDEXES WHERE table_name IN ('A7', 'D7')"),
            "A7_PK A7_ROWID_IX1 CITIES_NAME_INDEX_A D7_IDX1 D7_PK")
      << "the row id's own index is not copied";
  EXPECT_EQ(scalar(db.get(), "SELECT string_agg(column_name || ':' || nullable, ' ' ORDER BY "
                             "column_id) FROM USER_TAB_COLUMNS WHERE table_name = 'A7'"),
            "OBJECTID:N NAME:Y POP:Y VLM_STATE_ID:N");
  EXPECT_EQ(scalar(db.get(), "SELECT data_precision FROM USER_TAB_COLUMNS WHERE table_name = "
                             "'A7' AND column_name = 'POP'"),
            "38");
  EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM ALL_TAB_PRIVS WHERE table_name = 'A7' AND "
                             "grantee = 'VLM'"),
            "4");

  std::strcpy(cities.imv_view_name, "");
  ASSERT_EQ(DB_registered_table_multiversion(db.get(), &cities, 0), 0) << db.log.text();
  EXPECT_EQ(tables(), "0");
}

TEST_F(Multiversion, OffDropsTheViewAndClearsTheModifiedMarks)
{
  make_cities();
  ASSERT_EQ(DB_registered_table_multiversion(db.get(), &cities, 1), 0) << db.log.text();
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  superuser_ok("INSERT INTO vlm.mvtables_modified (state_id, registration_id) VALUES (" +
               std::to_string(state) + ", 7)");
  ASSERT_EQ(DB_registered_table_multiversion(db.get(), &cities, 0), 0) << db.log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM cities_mv"), "error");
  EXPECT_EQ(
      scalar(db.get(), "SELECT count(*) FROM vlm.mvtables_modified WHERE registration_id = 7"),
      "0");
}

TEST_F(Multiversion, RefusalsLeaveNoTables)
{
  struct Case {
    const char *name;
    const char *setup_sql;
    int32_t layer_flags; // 0: no layer
    const char *keyword;
    int32_t status;
  };
  superuser_ok("DELETE FROM vlm.layers; DELETE FROM vlm.spatial_references");
  add_spatial_reference(1);
  for (const Case &c : {
           Case{"unique user index", "CREATE UNIQUE INDEX cities_name ON cities (name, pop)", 0, "",
                -195},
           Case{"normalized layer", nullptr, static_cast<int32_t>(0x81000000), "", -166},
           Case{"load-only layer", nullptr, 0x01100000, "", -299},
           Case{"keyword without parameters of its own", nullptr, 0, "NO_SUCH_KEYWORD", -87},
       }) {
    SetUp();
    VL_REGINFO registration = cities;
    std::strcpy(registration.config_keyword, c.keyword);
    if (c.layer_flags != 0) {
      registration.flags |= VL_REG_LAYER;
      add_layer(LayerRow{.layer_id = 3,
                         .owner = test_user(),
                         .table = "CITIES",
                         .column = "OBJECTID",
                         .eflags = c.layer_flags});
    }
    make_cities(c.setup_sql);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(DB_registered_table_multiversion(db.get(), &registration, 1), c.status) << c.name;
    EXPECT_EQ(tables(), "0") << c.name;
    ++db.change_times[3];
  }
}

} // namespace
} // namespace vlmdb::test
