// The XML documents of the rows a state deletes: only those no other row
// version holds go.
#include "xml/writes/tests/database/document_writes_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "rows/state_deletes/state_delete.h"
#include "rows/state_deletes/xml_state_deletes.h"
#include "vlm_dbstream.h"
#include "xml/xml_doc_handle.h"

namespace vlmdb::test
{
namespace
{

TEST_F(DocumentWrites, StateDeletesRemoveOnlyDocumentsNoOtherVersionHolds)
{
  make_column({xml_tag(u"/a", 1)});
  for (int32_t id : {1, 2, 3, 4})
    ASSERT_EQ(insert(id, "<a>" + std::to_string(id) + "</a>"), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  // Base rows hold documents 1 and 2; the state's adds rows 1, 3 and 4,
  // of which 1 is the base row's document.
  ASSERT_EQ(run("DELETE FROM docs WHERE id > 2"), 0);
  ASSERT_EQ(run("CREATE TABLE a11 (ID INTEGER, BODY INTEGER, VLM_STATE_ID INTEGER)"), 0);
  ASSERT_EQ(run("INSERT INTO a11 VALUES (1, 1, 5)"), 0);
  ASSERT_EQ(run("INSERT INTO a11 VALUES (3, 3, 5)"), 0);
  ASSERT_EQ(run("INSERT INTO a11 VALUES (4, 4, 5)"), 0);
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "ID");

  char table_name[] = "DOCS", id_name[] = "ID", body_name[] = "BODY";
  char *listed[] = {id_name, body_name};
  StateFilterTable table{};
  std::snprintf(table.table_name, sizeof table.table_name, "%s", table_name);
  table.columns = listed;
  table.column_count = 2;
  ASSERT_EQ(db_construct_xml_cache(db.get(), stream, &table), 0) << db->error.err_msg1;
  ASSERT_NE(stream->xml_handle, nullptr);
  ASSERT_EQ(stream->xml_handle->columns.size(), 1u);
  EXPECT_EQ(stream->xml_handle->columns[0].stream_index, 1);

  auto context = std::make_unique<StateDeleteContext>();
  std::snprintf(context->table, sizeof context->table, "%s.DOCS", test_user());
  db_make_adds_table_name(11, test_user(), context->adds_table);
  ASSERT_EQ(db_state_delete_xml_setup(stream, context.get()), 0);
  const int32_t fetched[] = {1, 3, 4};
  for (int32_t row = 0; row < 3; ++row) {
    context->xml[0].doc_ids[row] = fetched[row];
    context->xml[0].doc_nulls[row] = 0;
    ASSERT_EQ(db_state_delete_xml(stream, &registration, context.get(), row), 0)
        << stream->error.err_msg1;
  }
  EXPECT_EQ(context->xml[0].collected_count, 2);
  context->xml_placeholders = 5;
  ASSERT_EQ(db_state_delete_xmldocs(stream, context.get()), 0) << stream->error.err_msg1;
  EXPECT_EQ(context->xml[0].collected_count, 0);
  ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  EXPECT_EQ(documents("vlm_xml_id::text"), "1 2");
  db_state_delete_release_statements(context.get());
}

} // namespace
} // namespace vlmdb::test
