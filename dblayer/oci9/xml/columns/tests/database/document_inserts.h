// Rows (ID, BODY) of DOCS, BODY an XML column, written through a stream.
#pragma once

// First: the fixture's database environment comes before the login's.
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dbstream.h"
#include "vlm_xmldoc.h"

namespace vlmdb::test
{

// Opens `stream` on `db` with `settings`, prepares it to insert ID and BODY
// into DOCS of `registration` and inserts the documents by row id; the
// stream is left open.
inline void insert_documents(DB_INSTANCE *db, const VL_REGINFO &registration,
                             const VL_STREAM_SPEC &settings,
                             const std::vector<std::pair<int32_t, std::string>> &documents,
                             DB_STREAM *&stream)
{
  static const VL_COLUMN_DEF columns[2] = {{"ID", VL_INT32_TYPE, 4, 0, 1, 3},
                                           {"BODY", VL_XML_TYPE, 0, 0, 1, 3}};
  ASSERT_EQ(DB_stream_init(&stream, db, test_user(), "rows", settings), 0);
  const char *names[] = {"ID", "BODY"};
  ASSERT_EQ(DB_stream_init_insert_table(stream, "DOCS", &registration, 0, 2, names, nullptr), 0)
      << db->error.err_msg1;
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, columns, 0), 0) << db->error.err_msg1;
  for (const auto &[id, text] : documents) {
    VL_XMLDOC doc{};
    std::memcpy(doc.tag, "XdN", 4);
    doc.doc_id = id;
    doc.length = static_cast<int32_t>(text.size());
    doc.text = const_cast<char *>(text.data());
    int32_t row_id = id;
    void *values[] = {&row_id, &doc};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    ASSERT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 0, 0), 0)
        << db->error.err_msg1;
  }
}

} // namespace vlmdb::test
