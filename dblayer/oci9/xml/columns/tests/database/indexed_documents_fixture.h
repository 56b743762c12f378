// DOCS with an XML column BODY indexed by BODY_TAGS (/a/b a number tag,
// /a/c a text tag) and documents written through a stream, for the tests
// that search them.
#pragma once

#include "xml/columns/tests/database/document_inserts.h"
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dblog.h"
#include "vlm_dbstream.h"
#include "vlm_xmldoc.h"

namespace vlmdb::test
{

class IndexedDocumentsTest : public XmlColumnTest
{
protected:
  void TearDown() override
  {
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }

  // DOCS of `table_columns` with ID its row id column, the indexed column
  // BODY and the documents inserted by row id; the inserting stream is
  // left open.
  void make_documents(const std::string &table_columns,
                      const std::vector<std::pair<int32_t, std::string>> &documents)
  {
    make_table(table_columns);
    std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "ID");
    worker_registration() = registration;
    definition = std::make_unique<Definition>(
        "BODY_TAGS", VL_XML_INDEX_DEFINITION,
        std::vector<VL_XMLTAGINFO>{xml_tag(u"/a/b", 2), xml_tag(u"/a/c", 1)});
    ASSERT_EQ(DB_xmlindex_create(db.get(), &definition->index), 0) << db->error.err_msg1;
    column.index = &definition->index;
    set_column("BODY");
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    settings.attribute_bytes = 10000;
    settings.max_array_size = 50;
    ASSERT_NO_FATAL_FAILURE(insert_documents(db.get(), registration, settings, documents, stream));
  }

  // DOCS found by its registration id, and the log file tables the
  // searches write made.
  void serve_registration_and_logs()
  {
    db->init.registration_find_by_id = [](void *, int32_t id, VL_REGINFO *found) {
      if (id != 11)
        return -220;
      *found = worker_registration();
      return 0;
    };
    db->logfiles.enabled = 1;
    db->logfiles.session_tag = 125;
    ASSERT_EQ(DB_log_system_tables_create(db.get()), 0) << db->error.err_msg1;
  }

  std::unique_ptr<Definition> definition;
  VL_STREAM_SPEC settings{};
  DB_STREAM *stream = nullptr;
};

} // namespace vlmdb::test
