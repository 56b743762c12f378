// A version's view written into the business table.
#include <gtest/gtest.h>

#include <string>

#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "vlm_dbversion_rows.h"

namespace vlmdb::test
{
namespace
{

TEST_F(StateRows, TheBaseBecomesTheVersionsView)
{
  // State 4, a child of 1 beside 2, deletes the row 13 that 1 added: the
  // version of state 2 keeps it.
  superuser_ok("DELETE FROM vlm.state_lineages WHERE lineage_name = 4");
  superuser_ok("INSERT INTO vlm.state_lineages VALUES (4, 0), (4, 1), (4, 4)");
  ASSERT_EQ(db.sql("INSERT INTO d7 VALUES (1, 13, 4)"), 0);
  const std::string seen = view(kLineage2);
  ASSERT_EQ(seen, "10:a 11:b2 13:d");
  ASSERT_EQ(DB_registered_table_make_single_version(db.get(), &parcels, 2, 1), 0) << db.log.text();
  EXPECT_EQ(ordered_rows(db.get(), "parcels", "objectid || ':' || name"), seen);
  superuser_ok("DELETE FROM vlm.state_lineages WHERE lineage_name = 4");
}

TEST_F(StateRows, EveryBlobColumnReachesTheBase)
{
  const VL_REGINFO docs = versioned_registration(8, "DOCS");
  make_versioned_tables(db.get(), "docs", 8, "objectid INTEGER, doc1 BLOB, doc2 BLOB");
  ASSERT_FALSE(HasFatalFailure());
  for (const char *sql : {"INSERT INTO docs VALUES (1, HEXTORAW('01'), NULL)",
                          "INSERT INTO a8 VALUES (1, HEXTORAW('aa'), HEXTORAW('bb'), 1), "
                          "(2, HEXTORAW('cc'), NULL, 1)",
                          "INSERT INTO d8 VALUES (0, 1, 1)"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  ASSERT_EQ(DB_registered_table_make_single_version(db.get(), &docs, 1, 1), 0) << db.log.text();
  EXPECT_EQ(ordered_rows(db.get(), "docs",
                         "objectid || ':' || coalesce(encode(doc1, 'hex'), '-') || ':' || "
                         "coalesce(encode(doc2, 'hex'), '-')"),
            "1:aa:bb 2:cc:-");
}

TEST_F(StateRows, AVersionWithoutItsTablesIsRefused)
{
  VL_REGINFO missing = parcels;
  missing.reg_id = 99;
  EXPECT_EQ(DB_registered_table_make_single_version(db.get(), &missing, 2, 1), -37);
}

} // namespace
} // namespace vlmdb::test
