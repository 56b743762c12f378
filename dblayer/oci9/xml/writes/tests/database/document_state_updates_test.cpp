// Documents of adds rows updated in place under a state: a document only
// the row holds is replaced or deleted where it is, one another version
// holds stays and the row gets a new document under a new id.
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"
#include "xml/xml_state_updates.h"

namespace vlmdb::test
{
namespace document_state_updates_test
{

constexpr int32_t kState = 5;

class DocumentStateUpdates : public XmlColumnTest
{
protected:
  void SetUp() override
  {
    XmlColumnTest::SetUp();
    make_table("ID INTEGER", true);
    registration.flags |= VL_REG_XML;
    std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "ID");
    worker_registration() = registration;
    set_column("BODY");
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    next_id = 100;
    db->init.table_get_xml_id_range = [](void *, int32_t, int32_t *first, int32_t count) {
      *first = next_id;
      next_id += count;
      return 0;
    };
    // Documents 1 to 3 in base rows 1 to 3; state 5 holds its own version
    // of row 1 sharing document 1 and rows 2 and 3 with their documents
    // alone (the base rows moved there).
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "rows", spec), 0);
    const char *names[] = {"ID", "BODY"};
    ASSERT_EQ(DB_stream_init_insert_table(stream, "DOCS", &registration, 0, 2, names, nullptr), 0)
        << db->error.err_msg1;
    ASSERT_EQ(DB_stream_init_array_insert(stream, 2, insert_columns, 0), 0) << db->error.err_msg1;
    for (int32_t id = 1; id <= 3; ++id) {
      const std::string text = "<a>" + std::to_string(id) + "</a>";
      VL_XMLDOC doc = document(id, text);
      void *values[] = {&id, &doc};
      const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
      ASSERT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 0, 0), 0)
          << db->error.err_msg1;
    }
    for (const char *sql : {"INSERT INTO a11 (ID, BODY, VLM_STATE_ID) SELECT ID, BODY, 5 FROM docs",
                            "DELETE FROM docs WHERE ID > 1"})
      ASSERT_EQ(run(sql), 0) << sql;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    DB_stream_free(stream);
    std::free(stream);
    // The update stream: BODY its only update column, the row id last.
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "update", spec), 0);
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", test_user());
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "DOCS");
    auto *handle = new XmlDocHandle;
    std::snprintf(handle->owner, sizeof handle->owner, "%s", test_user());
    std::snprintf(handle->table, sizeof handle->table, "DOCS");
    handle->columns.push_back(XmlDocColumn{"BODY", 100, 0});
    stream->xml_handle = handle;
    ASSERT_EQ(db_init_insert_update_xml_handle(stream, test_user(), "DOCS"), 0)
        << db->error.err_msg1;
  }
  void TearDown() override
  {
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }
  static VL_XMLDOC document(int32_t id, const std::string &text)
  {
    VL_XMLDOC doc{};
    std::memcpy(doc.tag, "XdN", 4);
    doc.doc_id = id;
    doc.length = static_cast<int32_t>(text.size());
    doc.text = const_cast<char *>(text.data());
    return doc;
  }
  // The ids of the stored documents.
  std::string documents() const
  {
    return su("SELECT coalesce(string_agg(vlm_xml_id || '', ' ' ORDER BY vlm_xml_id), '') FROM " +
              schema() + ".vlm_xml_doc100");
  }

  static inline int32_t next_id = 100;
  VL_COLUMN_DEF insert_columns[2] = {{"ID", VL_INT32_TYPE, 4, 0, 1, 3},
                                     {"BODY", VL_XML_TYPE, 0, 0, 1, 3}};
  DB_STREAM *stream = nullptr;
};

TEST_F(DocumentStateUpdates, EachDocumentIsChangedWhereItIsOnlyWhenNoOtherVersionHoldsIt)
{
  const struct {
    int32_t row_id;
    const char *text; // null: the value is NULL
    int32_t pending;
    int32_t pending_id;
    int32_t row_document; // the value's document id afterwards
  } cases[] = {
      // Row 1 shares document 1 with its base row: a new document 100.
      {1, "<a>one</a>", 0, -1, 100},
      // Row 2's document is its own: replaced in place under its id.
      {2, "<a>two</a>", 1, 2, 2},
      // Row 3's own document goes with a NULL value.
      {3, nullptr, 1, 3, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row_id);
    const std::string text = c.text ? c.text : "";
    VL_XMLDOC doc = document(0, text);
    int32_t row_id = c.row_id;
    void *values[] = {&doc, &row_id};
    const int16_t indicators[] = {static_cast<int16_t>(c.text ? VL_IND_VALUE : VL_IND_NULL),
                                  VL_IND_VALUE};
    int32_t pending = -5, pending_id = 0;
    ASSERT_EQ(db_xml_update_state(stream, &registration, c.row_id, kState, indicators, values,
                                  &pending, &pending_id),
              0)
        << stream->error.err_msg1;
    EXPECT_EQ(pending, c.pending);
    EXPECT_EQ(pending_id, c.pending_id);
    if (c.text)
      EXPECT_EQ(doc.doc_id, c.row_document);
  }
  // Only the new document is written before the rows; the changes in place
  // wait for their rows.
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents(), "1 2 3 100");
  int32_t used = -1;
  EXPECT_EQ(db_is_xml_multiply_used(stream, &registration, "BODY", 1, &used), 0);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(db_is_xml_multiply_used(stream, &registration, "BODY", 2, &used), 0);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(db_is_xml_multiply_used(stream, &registration, "BODY; DROP", 2, &used), -66);
}

} // namespace document_state_updates_test
} // namespace vlmdb::test
