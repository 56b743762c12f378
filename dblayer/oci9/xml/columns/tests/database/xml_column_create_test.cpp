// XML columns made on a registered table: the column and its links on the
// table and its adds table, the document table and its storage, the checks
// of an existing column, and a failure at any step leaving nothing behind.
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include "vlm_dbsequence.h"
#include "xml/columns/adds_links.h"

namespace vlmdb::test
{
namespace
{

TEST_F(XmlColumnTest, NewColumnIsAddedAndLinkedOnTableAndAddsTable)
{
  make_table("ID INTEGER NOT NULL", true);
  set_column("body");
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_STREQ(column.column, "BODY");
  EXPECT_EQ(column.column_id, 100);
  EXPECT_EQ(column.flags, 0);
  EXPECT_EQ(catalogue_rows(), "100:BODY:0:0");
  EXPECT_EQ(made_objects(), "a11.body docs.body vlm_xml_doc100 vlm_xmlid_afk100 vlm_xmlid_aix100 "
                            "vlm_xmlid_fk100 vlm_xmlid_ix100 xml_doc100_id_generator xml_doc100_ix "
                            "xml_doc100_pk xmldocix100_tx");
  EXPECT_EQ(su("SELECT data_type || ':' || nullable FROM oracompat.all_tab_columns WHERE "
               "table_name = 'DOCS' AND column_name = 'BODY'"),
            "NUMBER:Y");
  EXPECT_EQ(su("SELECT oracle_type FROM oracompat.column_type WHERE relid = '" + schema() +
               ".vlm_xml_doc100'::regclass"),
            "BLOB");
  EXPECT_EQ(su("SELECT ityp_name FROM oracompat.all_indexes WHERE index_name = "
               "'XMLDOCIX100_TX'"),
            "CONTEXT");
  // A row points only at a stored document.
  EXPECT_NE(run("INSERT INTO docs VALUES (1, 5)"), 0);
  EXPECT_NE(run("INSERT INTO a11 VALUES (1, 5, 0)"), 0);

  VL_XMLCOLUMNINFO read{};
  ASSERT_EQ(DB_xmlcolumn_get_info(db.get(), "DOCS", "BODY", &read), 0) << db->error.err_msg1;
  EXPECT_EQ(read.column_id, 100);
  EXPECT_EQ(std::string(read.table), std::string(test_user()) + ".DOCS");
  EXPECT_EQ(read.index, nullptr);
  EXPECT_EQ(DB_xmlcolumn_get_info(db.get(), "DOCS", "OTHER", &read), -343);
}

// A table made multiversioned after its XML column: the new adds table is
// linked like the business table; a failed link leaves none behind.
TEST_F(XmlColumnTest, AnAddsTableMadeLaterIsLinkedToTheDocuments)
{
  make_table("ID INTEGER NOT NULL");
  set_column("BODY");
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  ASSERT_EQ(run("CREATE TABLE a11 (ID INTEGER, BODY INTEGER, VLM_STATE_ID INTEGER)"), 0);
  registration.flags |= VL_REG_MULTIVERSION | VL_REG_XML;
  ASSERT_EQ(db_xml_link_adds_table(db.get(), &registration), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_NE(made_objects().find("vlm_xmlid_afk100 vlm_xmlid_aix100"), std::string::npos);
  EXPECT_NE(run("INSERT INTO a11 VALUES (1, 5, 0)"), 0);
  // The links exist: a second attempt fails and takes nothing away.
  EXPECT_NE(db_xml_link_adds_table(db.get(), &registration), 0);
  EXPECT_NE(made_objects().find("vlm_xmlid_afk100 vlm_xmlid_aix100"), std::string::npos);
}

TEST_F(XmlColumnTest, AnExistingColumnIsCheckedBeforeAnythingIsMade)
{
  struct Case {
    const char *columns;
    const char *fill;
    int32_t expected;
  } cases[] = {
      {"ID INTEGER, BODY INTEGER", nullptr, 0},
      {"ID INTEGER, BODY INTEGER NOT NULL", nullptr, -26},
      {"ID INTEGER, BODY VARCHAR2(20)", nullptr, -53},
      {"ID INTEGER, BODY INTEGER", "INSERT INTO docs VALUES (1, 4)", -366},
      {"ID INTEGER, BODY INTEGER", "INSERT INTO a11 VALUES (1, 4, 0)", -366},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " " + (c.fill ? c.fill : ""));
    SetUp();
    make_table(c.columns, true);
    if (c.fill)
      ASSERT_EQ(run(c.fill), 0);
    set_column("BODY");
    EXPECT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), c.expected)
        << db->error.err_msg1;
    ASSERT_EQ(c.expected == 0 ? DB_trans_def_commit(db.get()) : DB_trans_def_rollback(db.get()), 0);
    if (c.expected == 0) {
      EXPECT_EQ(catalogue_rows(), "100:BODY:0:0");
      continue;
    }
    EXPECT_EQ(catalogue_rows(), "");
    EXPECT_EQ(made_objects(), "a11.body docs.body");
  }
}

TEST_F(XmlColumnTest, KeywordChoosesUncompressedNationalText)
{
  su("INSERT INTO vlm.dbtune VALUES ('XKW', 'XML_DOC_MODE', 'uncompressed'), ('XKW', "
     "'XML_DOC_UNCOMPRESSED_TYPE', 'nclob')");
  make_table("ID INTEGER");
  set_column("BODY", "XKW", VL_XML_COLUMN_BLOB);
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  EXPECT_EQ(column.flags, VL_XML_COLUMN_UNCOMPRESSED | VL_XML_COLUMN_NCLOB);
  EXPECT_EQ(su("SELECT oracle_type FROM oracompat.column_type WHERE relid = '" + schema() +
               ".vlm_xml_doc100'::regclass"),
            "NCLOB");
}

TEST_F(XmlColumnTest, KeywordWithoutRowsOfItsOwnIsRefusedBeforeTheCatalogueRow)
{
  make_table("ID INTEGER");
  set_column("BODY", "NOSUCH");
  EXPECT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), -87);
  EXPECT_EQ(catalogue_rows(), "");
  EXPECT_EQ(made_objects(), "");
}

TEST_F(XmlColumnTest, AFailureAtAnyStepLeavesNothingBehind)
{
  // Each object already there makes its step fail.
  const char *blockers[] = {
      "CREATE TABLE vlm_xml_doc100 (a INTEGER)",    "CREATE INDEX xml_doc100_ix ON other (a)",
      "CREATE INDEX xmldocix100_tx ON other (a)",   "CREATE INDEX xmlix100_tg ON other (a)",
      "CREATE SEQUENCE xml_doc100_id_generator",    "CREATE INDEX vlm_xmlid_ix100 ON other (a)",
      "CREATE INDEX vlm_xmlid_aix100 ON other (a)",
  };
  for (const char *blocker : blockers) {
    SCOPED_TRACE(blocker);
    SetUp();
    make_table("ID INTEGER", true);
    Definition definition{"BODY_TAGS", VL_XML_INDEX_DEFINITION, {xml_tag(u"/a", 1)}};
    ASSERT_EQ(DB_xmlindex_create(db.get(), &definition.index), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    ASSERT_EQ(run(blocker), 0);
    const std::string before = made_objects();
    set_column("BODY");
    column.index = &definition.index;
    EXPECT_NE(DB_xmlcolumn_create(db.get(), &column, &registration), 0);
    EXPECT_NE(db->error.vlm_error, 0);
    ASSERT_EQ(DB_trans_def_rollback(db.get()), 0);
    EXPECT_EQ(made_objects(), before);
    EXPECT_EQ(catalogue_rows(), "");
    for (const char *drop : {"DROP TABLE vlm_xml_doc100", "DROP SEQUENCE xml_doc100_id_generator"})
      run(drop);
  }
}

TEST_F(XmlColumnTest, AlterWritesMinimumIdAndKeywordButNotFlagsAlone)
{
  make_table("ID INTEGER");
  set_column("BODY");
  ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
  VL_XMLCOLUMNINFO requested = column;
  requested.flags |= VL_XML_COLUMN_LOAD_ONLY;
  EXPECT_EQ(DB_xmlcolumn_alter(db.get(), &column, &requested), 0);
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(catalogue_rows(), "100:BODY:0:0");
  requested.minimum_id = 500;
  EXPECT_EQ(DB_xmlcolumn_alter(db.get(), &column, &requested), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(su("SELECT minimum_id || ':' || xflags FROM vlm.vlm_xml_columns"), "500:1");
}

} // namespace
} // namespace vlmdb::test
