// The XML column BODY (id 100) of DOCS indexed by a definition's tags and an
// insert stream of its rows, whose documents the tests of the writes and of
// the state deletes read back.
#pragma once

#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

namespace vlmdb::test
{

inline VL_XMLDOC document(int32_t id, const std::string &text)
{
  VL_XMLDOC doc{};
  std::memcpy(doc.tag, "XdN", 4);
  doc.doc_id = id;
  doc.length = static_cast<int32_t>(text.size());
  doc.text = const_cast<char *>(text.data());
  return doc;
}

class DocumentWrites : public XmlColumnTest
{
protected:
  void TearDown() override
  {
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }
  // DOCS (ID, BODY) with the XML column BODY (id 100) indexed by the tags.
  void make_column(std::vector<VL_XMLTAGINFO> tags, const char *keyword = "")
  {
    make_table("ID INTEGER");
    definition = std::make_unique<Definition>("BODY_TAGS", VL_XML_INDEX_DEFINITION, tags);
    if (!tags.empty()) {
      ASSERT_EQ(DB_xmlindex_create(db.get(), &definition->index), 0) << db->error.err_msg1;
      column.index = &definition->index;
    }
    set_column("BODY", keyword);
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    spec.max_array_size = 50;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "rows", spec), 0);
    const char *names[] = {"ID", "BODY"};
    ASSERT_EQ(DB_stream_init_insert_table(stream, "DOCS", &registration, 0, 2, names, nullptr), 0)
        << db->error.err_msg1;
    ASSERT_EQ(DB_stream_init_array_insert(stream, 2, columns, 0), 0) << db->error.err_msg1;
  }
  int32_t insert(int32_t id, const std::string &text)
  {
    VL_XMLDOC doc = document(id, text);
    void *values[] = {&id, &doc};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    return DB_stream_execute_insert_table(stream, indicators, values, 0, 0);
  }
  std::string documents(const std::string &select) const
  {
    return su("SELECT coalesce(string_agg(" + select + ", ' ' ORDER BY vlm_xml_id), '') FROM " +
              schema() + ".vlm_xml_doc100");
  }
  std::string index_rows(const std::string &select) const
  {
    return su("SELECT coalesce(string_agg(" + select + ", ' ' ORDER BY xml_key_column), '') FROM " +
              schema() + ".vlm_xml_idx100");
  }
  uint32_t count(const std::string &sql)
  {
    uint32_t n = 0;
    EXPECT_EQ(db_select_uint32(db.get(), sql.c_str(), &n, nullptr, nullptr), 0)
        << sql << db->error.err_msg1;
    return n;
  }

  VL_COLUMN_DEF columns[2] = {{"ID", VL_INT32_TYPE, 4, 0, 1, 3}, {"BODY", VL_XML_TYPE, 0, 0, 1, 3}};
  std::unique_ptr<Definition> definition;
  DB_STREAM *stream = nullptr;
};

} // namespace vlmdb::test
