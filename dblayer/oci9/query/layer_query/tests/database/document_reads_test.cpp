// Documents of query results: a layer query selecting an XML column hands
// out each row's document, compressed as stored or behind the header of an
// uncompressed document, long ones read in pieces, NULL as NULL.
#include "xml/columns/tests/database/document_inserts.h"
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "query/layer_query/query_setup.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbinserts.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/reads/document_reader.h"
#include "xml/writes/stored_document.h"

namespace vlmdb::test
{
namespace document_reads_test
{

// Row id to document: a short one, and one longer than a read piece.
const std::map<int32_t, std::string> kDocuments = {
    {1, "<a><b>3</b></a>"},
    {2, "<a>" + std::string(DB_XML_READ_PIECE + 9000, 'r') + "</a>"},
};

// The text as an NCLOB column stores it: UTF-16 in host order.
std::string wide(const std::string &text)
{
  std::string units;
  for (const char c : text) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(c));
    units.append(reinterpret_cast<const char *>(&unit), sizeof unit);
  }
  return units;
}

class DocumentReads : public XmlColumnTest
{
protected:
  void TearDown() override
  {
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }
  // DOCS (ID, BODY), BODY an XML column stored by the keyword, its rows
  // those of kDocuments (as UTF-16 when `utf16`) and a row 3 without a
  // document.
  void make_rows(const char *keyword, bool utf16)
  {
    make_table("ID INTEGER");
    registration.flags |= VL_REG_XML;
    worker_registration() = registration;
    set_column("BODY", keyword);
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    VL_STREAM_SPEC settings{};
    settings.attribute_bytes = 10000;
    settings.max_array_size = 50;
    std::vector<std::pair<int32_t, std::string>> documents;
    for (const auto &[id, ascii] : kDocuments)
      documents.emplace_back(id, utf16 ? wide(ascii) : ascii);
    ASSERT_NO_FATAL_FAILURE(insert_documents(db.get(), registration, settings, documents, stream));
    ASSERT_EQ(run("INSERT INTO docs VALUES (3, NULL)"), 0);
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    DB_stream_free(stream);
    std::free(stream);
    stream = nullptr;
    config.DisableDC = 1;
    db->server_info = &config;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", settings), 0);
  }

  // The text a fetched document carries, from either of its forms.
  static std::string text_of(const VL_XMLDOC &doc, bool compressed)
  {
    if (doc.length < 0 || !doc.text)
      return "<bad record>";
    if (compressed) {
      VLS_ZSTREAM *inflater = nullptr;
      std::vector<char> text;
      EXPECT_EQ(VLS_inflate_init(&inflater), 0);
      const int32_t status = db_xml_restore_document(
          inflater, reinterpret_cast<const unsigned char *>(doc.text), doc.length, text);
      VLS_inflate_end(inflater);
      return status == 0 ? std::string(text.begin(), text.end()) : "<bad stream>";
    }
    // The header: the length as a varLONG, byte 5 marking a plain text.
    const auto *header = reinterpret_cast<const unsigned char *>(doc.text);
    int32_t length = -1;
    VLS_decode_varLONG(header, &length);
    if (length != doc.length - 8 || (header[5] & 0x02) == 0 || doc.capacity < doc.length)
      return "<bad header>";
    return std::string(doc.text + 8, static_cast<size_t>(length));
  }

  // Row id to the document text of each fetched row ("NULL" for none).
  std::map<int32_t, std::string> fetched(bool compressed)
  {
    char id[] = "ID", body[] = "BODY", docs[] = "DOCS";
    char *select[] = {id, body};
    char *tables[] = {docs};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    VL_QUERYINFO query{};
    query.num_columns = 2;
    query.columns = select;
    query.construct = &construct;
    std::map<int32_t, std::string> rows;
    EXPECT_EQ(DB_stream_init_query_layer(stream, &query, nullptr, nullptr, nullptr), 0)
        << stream->error.err_msg1;
    Row_Pointers row{};
    VL_COLUMN_DEF *described = nullptr;
    EXPECT_EQ(DB_stream_describe_sql(stream, &registration, &row.num_columns, &described, nullptr),
              0)
        << stream->error.err_msg1;
    if (row.num_columns != 2)
      return rows;
    EXPECT_EQ(described[1].vlm_type, VL_XML_TYPE);
    row.columns = described;
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << stream->error.err_msg1;
    int16_t shape = 0;
    int32_t row_id = 0;
    int32_t status = 0;
    while ((status = DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id)) ==
           0) {
      const int32_t key = *static_cast<const int32_t *>(row.values[0]);
      const auto &doc = *static_cast<const VL_XMLDOC *>(row.values[1]);
      rows[key] = row.indicators[1] == VL_IND_NULL ? "NULL" : text_of(doc, compressed);
      if (row.indicators[1] != VL_IND_NULL)
        EXPECT_EQ(doc.doc_id, key); // the inserts drew ids in row order
    }
    EXPECT_EQ(status, -4) << stream->error.err_msg1;
    VLS_free_row_pointers(&row);
    return rows;
  }

  VL_SERVERINFO config{};
  DB_STREAM *stream = nullptr;
};

struct Storage {
  const char *keyword; // of vlm.dbtune; "" for the default storage
  bool compressed;
  bool utf16;
};

class DocumentReadsByStorage : public DocumentReads, public ::testing::WithParamInterface<Storage>
{
};

TEST_P(DocumentReadsByStorage, EveryRowHandsOutItsDocument)
{
  su("INSERT INTO vlm.dbtune VALUES ('XBLOB', 'XML_DOC_MODE', 'UNCOMPRESSED'), "
     "('XCLOB', 'XML_DOC_MODE', 'UNCOMPRESSED'), ('XCLOB', 'XML_DOC_UNCOMPRESSED_TYPE', 'CLOB'), "
     "('XNCLOB', 'XML_DOC_MODE', 'UNCOMPRESSED'), ('XNCLOB', 'XML_DOC_UNCOMPRESSED_TYPE', "
     "'NCLOB')");
  ASSERT_NO_FATAL_FAILURE(make_rows(GetParam().keyword, GetParam().utf16));
  std::map<int32_t, std::string> expected;
  for (const auto &[id, text] : kDocuments)
    expected[id] = GetParam().utf16 ? wide(text) : text;
  expected[3] = "NULL";
  EXPECT_EQ(fetched(GetParam().compressed), expected);
}

INSTANTIATE_TEST_SUITE_P(Storages, DocumentReadsByStorage,
                         ::testing::Values(Storage{"", true, false}, Storage{"XBLOB", false, false},
                                           Storage{"XCLOB", false, false},
                                           Storage{"XNCLOB", false, true}));

} // namespace document_reads_test
} // namespace vlmdb::test
