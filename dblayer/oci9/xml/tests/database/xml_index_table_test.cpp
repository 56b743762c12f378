// The index table of an XML column: made with its sequence, indexes, text
// index and catalogue row, dropped again, and undone whole after a failed
// step.
#include "xml/tests/database/xml_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/instance.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test
{
namespace
{

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class XmlIndexTable : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_system_schema();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.vlm_xml_columns; DELETE FROM vlm.table_registry; DELETE FROM "
              "vlm.vlm_xml_indexes");
    db.open_test_user();
    for (const char *sql : {"DROP TABLE vlm_xml_idx5", "DROP TABLE vlm_xml_doc5",
                            "DROP SEQUENCE xml_idx5_id_generator", "DROP TABLE other"})
      db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET);
    ASSERT_EQ(DB_xmlindex_create(db.get(), &definition.index), 0) << db->error.err_msg1;
    superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
              "registration_date) VALUES (11, 'DOCS', '" +
              std::string(test_user()) + "', 8192, 0)");
    superuser("INSERT INTO vlm.vlm_xml_columns VALUES (5, 11, 'BODY', NULL, 3, 'KW', 4)");
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE vlm_xml_doc5 (VLM_XML_ID INTEGER NOT NULL, "
                                "doc_property INTEGER, xml_doc BLOB NOT NULL, xml_doc_val CLOB, "
                                "CONSTRAINT xml_doc5_pk PRIMARY KEY (VLM_XML_ID))",
                                0, DB_EXEC_RESET),
              0);
    column.column_id = 5;
    column.index = &definition.index;
    column.flags = 4;
  }

  std::string schema() const { return lower(test_user()); }
  // The index names of the index table, with the text index's type.
  std::string indexes() const
  {
    return superuser("SELECT string_agg(index_name || ':' || coalesce(ityp_name, '-'), ' ' ORDER "
                     "BY index_name) FROM oracompat.all_indexes WHERE owner = '" +
                     std::string(test_user()) + "' AND table_name = 'VLM_XML_IDX5'");
  }
  std::string catalogue_row() const
  {
    return superuser("SELECT coalesce(index_id, -1) || ':' || minimum_id || ':' || config_keyword "
                     "|| ':' || xflags FROM vlm.vlm_xml_columns WHERE column_id = 5");
  }

  Definition definition{"BODY_TAGS", VL_XML_INDEX_DEFINITION, {xml_tag(u"/a", 1)}};
  VL_XMLCOLUMNINFO column{};
  Instance db;
};

TEST_F(XmlIndexTable, MadeRecordedAndDroppedAgain)
{
  ASSERT_EQ(DB_xml_create_index_table(db.get(), &column), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0); // the catalogue row is the caller's to commit
  EXPECT_EQ(indexes(), "XMLIX5_DB:- XMLIX5_ID:- XMLIX5_PK:- XMLIX5_TG:- XMLIX5_TX:CONTEXT");
  EXPECT_EQ(catalogue_row(), std::to_string(definition.index.index_id) + ":3:KW:4");
  EXPECT_EQ(DBS_sequence_exists(db.get(), "xml_idx5_id_generator"), 0);
  // Rows of a document go with it.
  superuser("INSERT INTO " + schema() + ".vlm_xml_doc5 VALUES (1, 1, '\\x00', ' ; x'); " +
            "INSERT INTO " + schema() + ".vlm_xml_idx5 VALUES (1, 1, 1, NULL, 'x')");
  superuser("DELETE FROM " + schema() + ".vlm_xml_doc5 WHERE vlm_xml_id = 1");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() + ".vlm_xml_idx5"), "0");

  superuser("INSERT INTO " + schema() + ".vlm_xml_doc5 VALUES (2, 1, '\\x00', NULL)");
  ASSERT_EQ(DB_xml_delete_index_table(db.get(), 5), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(indexes(), "");
  EXPECT_EQ(DBS_sequence_exists(db.get(), "xml_idx5_id_generator"), -400);
  EXPECT_EQ(catalogue_row(), "-1:0:KW:4");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() +
                      ".vlm_xml_doc5 WHERE doc_property IS NOT NULL"),
            "0");
  // Already gone: still no failure.
  EXPECT_EQ(DB_xml_delete_index_table(db.get(), 5), 0) << db->error.err_msg1;
}

TEST_F(XmlIndexTable, AFailedStepLeavesNeitherTableNorSequence)
{
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE other (a INTEGER)", 0, DB_EXEC_RESET), 0);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE INDEX xmlix5_tg ON other (a)", 0, DB_EXEC_RESET),
            0);
  EXPECT_EQ(DB_xml_create_index_table(db.get(), &column), -51);
  EXPECT_NE(db->error.ext_error, 0);
  EXPECT_EQ(indexes(), "");
  EXPECT_EQ(DBS_sequence_exists(db.get(), "xml_idx5_id_generator"), -400);
  EXPECT_EQ(catalogue_row(), "-1:3:KW:4");

  ASSERT_EQ(db_execute_ddlsql(db.get(), "DROP TABLE other", 0, DB_EXEC_RESET), 0);
  EXPECT_EQ(DB_xml_create_index_table(db.get(), &column), 0) << db->error.err_msg1;
}

TEST_F(XmlIndexTable, AnotherOwnersColumnIsRefused)
{
  superuser("UPDATE vlm.table_registry SET owner = 'SOMEONE' WHERE registration_id = 11");
  EXPECT_EQ(DB_xml_create_index_table(db.get(), &column), -25);
  EXPECT_EQ(indexes(), "");
  EXPECT_EQ(DBS_sequence_exists(db.get(), "xml_idx5_id_generator"), -400);
}

} // namespace
} // namespace vlmdb::test
