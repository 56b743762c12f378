// XML columns taken apart and emptied: with their business column on the
// table and its adds table, or leaving it to a table that is going, and
// emptied with the keys on the documents kept in force.
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include "vlm_dbxml_removal.h"

namespace vlmdb::test
{
namespace
{

TEST_F(XmlColumnTest, AColumnGoesWithItsBusinessColumnsOrLeavesThemToItsTable)
{
  for (const bool keep_business_column : {false, true}) {
    SCOPED_TRACE(keep_business_column ? "storage only" : "whole column");
    SetUp();
    make_table("ID INTEGER", true);
    set_column("BODY");
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    const VL_ERROR_CODE status =
        keep_business_column ? DB_xmlcolumn_delete_storage(db.get(), &column, &registration)
                             : DB_xmlcolumn_delete(db.get(), &column, &registration);
    ASSERT_EQ(status, 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    EXPECT_EQ(catalogue_rows(), "");
    EXPECT_EQ(made_objects(), keep_business_column ? "a11.body docs.body" : "");
    VL_XMLCOLUMNINFO read{};
    EXPECT_EQ(DB_xmlcolumn_get_info(db.get(), "DOCS", "BODY", &read), -343);
  }
}

TEST_F(XmlColumnTest, AColumnWhoseStorageIsPartlyGoneStillGoesAndTellsTheFirstFailure)
{
  make_table("ID INTEGER");
  set_column("BODY");
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  ASSERT_EQ(run("ALTER TABLE docs DROP COLUMN body"), 0);
  EXPECT_EQ(DB_xmlcolumn_delete(db.get(), &column, &registration), -51);
  EXPECT_EQ(catalogue_rows(), "");
  EXPECT_EQ(made_objects(), "");
}

TEST_F(XmlColumnTest, AnEmptiedColumnLosesItsDocumentsWithItsKeysInForce)
{
  make_table("ID INTEGER");
  set_column("BODY");
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  su("INSERT INTO " + schema() + ".vlm_xml_doc100 (vlm_xml_id, xml_doc) VALUES (1, "
     "'\\x3c612f3e'::bytea); INSERT INTO " + schema() + ".docs VALUES (1, 1)");
  // The table's own rows still name the document.
  EXPECT_EQ(DB_xml_column_truncate(db.get(), "DOCS", "BODY"), -51);
  ASSERT_EQ(DB_trans_def_rollback(db.get()), 0);
  su("DELETE FROM " + schema() + ".docs");
  EXPECT_EQ(DB_xml_column_truncate(db.get(), "DOCS", "BODY"), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(su("SELECT count(*) FROM " + schema() + ".vlm_xml_doc100"), "0");
  EXPECT_EQ(su("SELECT count(*) FROM pg_constraint WHERE conname = 'vlm_xmlid_fk100'"), "1");
  EXPECT_EQ(DB_xml_column_truncate(db.get(), "DOCS", "OTHER"), -343);
}

} // namespace
} // namespace vlmdb::test
