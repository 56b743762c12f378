// Documents written with the rows of an insert stream: stored forms, full
// text and its text index, index rows in batches and pieces with keys from
// the column's sequence, tag conflicts, updates and deletes.
#include "xml/writes/tests/database/document_writes_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/writes/document_writer.h"
#include "xml/writes/index_rows.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace vlmdb::test
{
namespace
{

TEST_F(DocumentWrites, ARowStoresItsDocumentFullTextAndIndexRows)
{
  make_column({xml_tag(u"/a", 1), xml_tag(u"/a/@id", 2)});
  const std::string text = "<a id=\"7\">river bank</a>";
  ASSERT_EQ(insert(1, text), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(su("SELECT body FROM " + schema() + ".docs"), "1");
  // The length as a varLONG, then zeros, then the zlib stream.
  EXPECT_EQ(documents("encode(substring(xml_doc from 1 for 10), 'hex')"), "1800000000000000789c");
  EXPECT_EQ(documents("coalesce(doc_property, 0) || ':' || xml_doc_val"), "0: ; 7 ; river bank");
  EXPECT_EQ(index_rows("xml_key_column || ':' || tag_id || ':' || coalesce(double_tag::text, "
                       "text_tag)"),
            "1:" + std::to_string(definition->tags[1].tag_id) + ":7 2:" +
                std::to_string(definition->tags[0].tag_id) + ":river bank");

  const struct {
    const char *query;
    uint32_t found;
  } searches[] = {{"river", 1}, {"bank river", 0}, {"river bank", 1}, {"riv%", 1}};
  for (const auto &s : searches) {
    EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM vlm_xml_doc100 WHERE CONTAINS (xml_doc_val, "
                                "'") + s.query + "') > 0"),
              s.found)
        << s.query;
  }
}

TEST_F(DocumentWrites, AConflictingValueMarksTheDocumentAndKeepsTheOtherRows)
{
  make_column({xml_tag(u"/a", 1), xml_tag(u"/a/@id", 2)});
  ASSERT_EQ(insert(1, "<a id=\"x\">t</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(insert(2, "<a id=\"0\">u</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("vlm_xml_id || ':' || coalesce(doc_property, 0)"), "1:1 2:0");
  EXPECT_EQ(index_rows("vlm_xml_id || ':' || coalesce(double_tag::text, text_tag)"),
            "1:t 2:0 2:u");
}

TEST_F(DocumentWrites, AMalformedDocumentWritesNothing)
{
  make_column({xml_tag(u"/a", 1)});
  EXPECT_EQ(insert(1, "<a>t</b>"), -340);
  EXPECT_EQ(stream->error.ext_error, -340);
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("vlm_xml_id::text"), "");
  EXPECT_EQ(su("SELECT count(*) FROM " + schema() + ".docs"), "0");
}

TEST_F(DocumentWrites, IndexRowsGoInBatchesWithKeysTenADraw)
{
  make_column({xml_tag(u"/a/b", 2)});
  std::string text = "<a>";
  for (int i = 0; i < 250; ++i)
    text += "<b>" + std::to_string(i) + "</b>";
  text += "</a>";
  ASSERT_EQ(insert(1, text), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(su("SELECT count(*) || ':' || min(xml_key_column) || ':' || max(xml_key_column) || "
               "':' || sum(double_tag) FROM " + schema() + ".vlm_xml_idx100"),
            "250:1:250:31125");
  // 25 draws of ten keys: the sequence stands at the last key block.
  EXPECT_EQ(su("SELECT last_value FROM " + schema() + ".xml_idx100_id_generator"), "241");
}

TEST_F(DocumentWrites, AHundredThousandCharacterTextIsWrittenWhole)
{
  make_column({xml_tag(u"/a", 1)});
  const std::string long_text(100000, 'w');
  ASSERT_EQ(insert(1, "<a>" + long_text + "</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(index_rows("length(text_tag)::text"), "100000");
}

TEST_F(DocumentWrites, UpdatesReplaceAndDeleteDocumentsWithTheirIndexRows)
{
  make_column({xml_tag(u"/a", 1)});
  ASSERT_EQ(insert(1, "<a>old</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(db_init_update_xml(stream, 1, nullptr), 0) << db->error.err_msg1;
  int32_t id = 1;
  const std::string text = "<a>new</a>";
  VL_XMLDOC doc = document(1, text);
  void *values[] = {&id, &doc};
  int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
  ASSERT_EQ(db_execute_update_xml(stream, indicators, values, 0, 1, &id), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("xml_doc_val"), " ; new");
  EXPECT_EQ(index_rows("text_tag"), "new");

  ASSERT_EQ(run("UPDATE docs SET body = NULL"), 0);
  indicators[1] = VL_IND_NULL;
  ASSERT_EQ(db_execute_update_xml(stream, indicators, values, 0, 1, &id), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("vlm_xml_id::text"), "");
  EXPECT_EQ(index_rows("text_tag"), "");
}

TEST_F(DocumentWrites, DocumentIdsOfRowsAndOrphansFollowTheRows)
{
  make_column({xml_tag(u"/a", 1)});
  ASSERT_EQ(insert(1, "<a>one</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(insert(2, "<a>two</a>"), 0) << db->error.err_msg1;
  int32_t id = 3;
  void *values[] = {&id, nullptr};
  const int16_t indicators[] = {VL_IND_VALUE, VL_IND_NULL};
  ASSERT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 0, 0), 0);
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);

  const struct {
    int32_t row;
    int32_t document;
  } rows[] = {{2, 2}, {3, -1}, {99, -1}};
  for (const auto &r : rows) {
    int32_t *ids = nullptr;
    ASSERT_EQ(db_xml_fetch_ids(stream, &registration, "ID", r.row, &ids), 0)
        << r.row << stream->error.err_msg1;
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], r.document) << r.row;
    std::free(ids);
    ASSERT_NE(stream->xml_handle, nullptr);
    ASSERT_EQ(stream->xml_handle->columns.size(), 1u);
    EXPECT_STREQ(stream->xml_handle->columns[0].name, "BODY");
    EXPECT_EQ(stream->xml_handle->columns[0].xml_column_id, 100);
  }

  ASSERT_EQ(run("DELETE FROM docs WHERE id = 1"), 0);
  ASSERT_EQ(db_xml_delete_orphan_docs(db.get(), &registration, 0), 0) << db->error.err_msg1;
  EXPECT_EQ(documents("vlm_xml_id::text"), "2");
}

TEST_F(DocumentWrites, NationalTextColumnsKeepTheUtf16Document)
{
  su("INSERT INTO vlm.dbtune VALUES ('XKW', 'XML_DOC_MODE', 'UNCOMPRESSED'), ('XKW', "
     "'XML_DOC_UNCOMPRESSED_TYPE', 'NCLOB')");
  make_column({}, "XKW");
  const std::u16string wide = u"<a>\u00e9t\u00e9</a>";
  std::string bytes(reinterpret_cast<const char *>(wide.data()), wide.size() * 2);
  ASSERT_EQ(insert(1, bytes), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("xml_doc || '|' || xml_doc_val"), "<a>\xc3\xa9t\xc3\xa9</a>| ; \xc3\xa9t\xc3\xa9");
}

TEST_F(DocumentWrites, ReindexingRestoresTheRowsAndMarksConflicts)
{
  make_column({xml_tag(u"/a", 1), xml_tag(u"/a/@id", 2)});
  ASSERT_EQ(insert(1, "<a id=\"7\">x</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(insert(2, "<a id=\"y\">" + std::string(30000, 'z') + "</a>"), 0)
      << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  const std::string rows = "vlm_xml_id || ':' || coalesce(double_tag::text, length(text_tag)::text)";
  const std::string before = index_rows(rows);
  su("DELETE FROM " + schema() + ".vlm_xml_idx100; UPDATE " + schema() +
     ".vlm_xml_doc100 SET doc_property = NULL");
  ASSERT_EQ(DB_xml_index_values(db.get(), "DOCS", "BODY", &definition->index), 0)
      << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(index_rows(rows), before);
  EXPECT_EQ(before, "1:7 1:1 2:30000");
  EXPECT_EQ(documents("vlm_xml_id || ':' || coalesce(doc_property, 0)"), "1:0 2:1");
  EXPECT_EQ(DB_xml_index_values(db.get(), "DOCS", "NOTES", &definition->index), -343);
}

TEST_F(DocumentWrites, TextIndexesAreSynchronisedAndAMissingOneIsAnError)
{
  make_column({xml_tag(u"/a", 1)});
  EXPECT_EQ(DB_xmlindex_update_text_index(db.get(), &column), 0) << db->error.err_msg1;
  EXPECT_EQ(S_update_text_index_by_column(db.get(), 999, nullptr, ""), -51);
  EXPECT_EQ(S_update_text_index_by_column(db.get(), 100, nullptr, "1M'); DROP"), -66);
}

} // namespace
} // namespace vlmdb::test
