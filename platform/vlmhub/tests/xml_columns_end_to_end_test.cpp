// XML index templates and XML columns as a client reaches them: through
// the listener, a worker and the live cluster, with the public calls. A
// template of two tags, an XML column that uses it, documents written into
// it through a buffered stream, indexed and searched by XPath, a document
// whose value contradicts its tag, and the column removed with its storage
// while the template stays; a dropped table takes its XML storage.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"
#include "vlm_xml_api.h"

namespace xml_columns_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kTable[] = "E2E_XML_PARTS";
constexpr char kTemplate[] = "E2E_PARTS_T";

constexpr int32_t kDocuments = 100;

// Document n: /a/b is n, /a/c a text that grows with it.
std::string document(int32_t n)
{
  return "<a><b>" + std::to_string(n) + "</b><c>" + std::string(static_cast<size_t>(n), 'x') +
         "</c></a>";
}

std::string stream_error(VL_STREAM *stream)
{
  VL_ERROR e{};
  VL_stream_get_ext_error(stream, &e);
  return std::to_string(e.ext_error) + " " + e.err_msg1 + " " + e.err_msg2;
}

// The distinct document ids the table's rows hold.
std::string distinct_document_ids()
{
  return worker_test::worker_database->superuser("SELECT count(DISTINCT doc) FROM " +
                                                 stream_test::client_table("e2e_xml_parts") +
                                                 " WHERE doc > 0");
}

// The documents' index rows that agree with their rows (/a/b equal to the
// row's ID), then the count and sum of /a/b and the count and total length
// of /a/c over all index rows.
std::string indexed_values(int32_t column_id)
{
  const std::string index = stream_test::client_table("vlm_xml_idx" + std::to_string(column_id));
  const std::string rows = stream_test::client_table("e2e_xml_parts");
  return worker_test::worker_database->superuser(
      "SELECT (SELECT count(*) FROM " + rows + " r JOIN " + index +
      " i ON i.vlm_xml_id = r.doc AND i.double_tag = r.id) || ' ' || sum(double_tag) || ' ' || "
      "count(text_tag) || ' ' || sum(length(text_tag)) FROM " +
      index);
}

int32_t xml_tables()
{
  return std::stoi(worker_test::worker_database->superuser(
      "SELECT count(*) FROM pg_tables WHERE tablename ~ '^vlm_xml_(doc|idx)[0-9]+$'"));
}

class XmlColumns : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    VL_ERROR error{};
    ASSERT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &conn),
              0)
        << error.vlm_error << " " << error.err_msg1;
    VL_table_delete(conn, kTable);
    VL_xmlindex_delete_template(conn, kTemplate);
  }
  void TearDown() override
  {
    if (conn != nullptr)
      VL_connection_free(conn);
  }

  VL_XMLTAGINFO *tag(const char *name, int32_t data_type)
  {
    VL_XMLTAGINFO *made = nullptr;
    EXPECT_EQ(VL_xmltaginfo_create(&made), 0);
    EXPECT_EQ(VL_xmltaginfo_set_name(made, name), 0);
    EXPECT_EQ(VL_xmltaginfo_set_data_type(made, data_type), 0);
    return made;
  }

  // The template /a/b (a number) and /a/c (a text).
  VL_XMLINDEXINFO *parts_template()
  {
    VL_XMLINDEXINFO *index = nullptr;
    EXPECT_EQ(VL_xmlindexinfo_create(&index), 0);
    EXPECT_EQ(VL_xmlindexinfo_set_name(index, kTemplate), 0);
    for (VL_XMLTAGINFO *t : {tag("/a/b", 2), tag("/a/c", 1)}) {
      EXPECT_EQ(VL_xmlindexinfo_add_tag(index, t), 0);
      VL_xmltaginfo_free(t);
    }
    return index;
  }

  // The test table with one integer row-id column.
  void create_table(const char *integer_column = "ID")
  {
    VL_COLUMN_DEF id{};
    std::strcpy(id.column_name, integer_column);
    id.vlm_type = 2;
    id.nulls_allowed = 1;
    id.row_id_type = 3;
    ASSERT_EQ(VL_table_create(conn, kTable, 1, &id, nullptr), 0) << conn->error.err_msg1;
  }

  Hub &hub = plain_hub();
  VL_CONNECTION *conn = nullptr;
};

TEST_F(XmlColumns, ATemplateAndAColumnAreMadeSearchedAndRemoved)
{
  ASSERT_NO_FATAL_FAILURE(create_table());
  const int32_t tables_before = xml_tables();

  VL_XMLINDEXINFO *index = parts_template();
  EXPECT_EQ(VL_xmlindex_create_template(conn, index), -349); // type 3 is not a template
  ASSERT_EQ(VL_xmlindexinfo_set_type(index, 1), 0);
  ASSERT_EQ(VL_xmlindex_create_template(conn, index), 0) << conn->error.err_msg1;

  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, kTable, "DOC"), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_index(column, index), 0);
  ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0) << conn->error.err_msg1;
  VL_XMLCOLUMNINFO *read = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&read), 0);
  ASSERT_EQ(VL_xmlcolumn_get_info(conn, kTable, "DOC", read), 0) << conn->error.err_msg1;
  EXPECT_EQ(VL_xmlcolumninfo_has_index(read), 1);
  EXPECT_GT(xml_tables(), tables_before);

  // A right on the table reaches its document and index tables.
  int32_t xml_id = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_id(read, &xml_id), 0);
  const auto public_reads = [&](const char *kind) {
    return worker_test::worker_database->superuser(
        "SELECT has_table_privilege('public', '" +
        stream_test::client_table(std::string("vlm_xml_") + kind + std::to_string(xml_id)) +
        "', 'SELECT')");
  };
  ASSERT_EQ(VL_table_grant_access(conn, kTable, 0x2, 0, "PUBLIC"), 0) << conn->error.err_msg1;
  EXPECT_EQ(public_reads("doc") + public_reads("idx"), "tt");
  ASSERT_EQ(VL_table_revoke_access(conn, kTable, 0x2, "PUBLIC"), 0) << conn->error.err_msg1;
  EXPECT_EQ(public_reads("doc") + public_reads("idx"), "ff");

  // A hundred documents written through a buffered stream, each with an
  // id of its own, read back as they were written.
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(conn, &stream), 0);
  char id_name[] = "ID", doc_name[] = "DOC";
  char *columns[] = {id_name, doc_name};
  ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0) << stream_error(stream);
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  VL_XMLDOC *written = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&written), 0);
  for (int32_t n = 1; n <= kDocuments; ++n) {
    const std::string text = document(n);
    ASSERT_EQ(VL_xmldoc_set_text(written, static_cast<int32_t>(text.size()), text.c_str()), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &n), 0);
    ASSERT_EQ(VL_stream_set_xml(stream, 2, written), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << n << " " << stream_error(stream);
  }
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << stream_error(stream);
  VL_xmldoc_free(written);
  EXPECT_EQ(distinct_document_ids(), std::to_string(kDocuments));

  // Each row's document id leads to its own document: the index rows of
  // /a/b (a number) and /a/c (a text) hold what each document said.
  int32_t column_id = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_id(read, &column_id), 0);
  EXPECT_EQ(indexed_values(column_id), "100 5050 100 5050");
  ASSERT_EQ(VL_stream_free(stream), 0);

  // An XPath constraint selects the documents whose b is above 50; each
  // row brings its own document.
  VL_QUERYINFO *query = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&query), 0);
  char table_name[sizeof kTable];
  std::strcpy(table_name, kTable);
  char *tables[] = {table_name};
  EXPECT_EQ(VL_queryinfo_set_tables(query, 1, tables, nullptr), 0);
  EXPECT_EQ(VL_queryinfo_set_columns(query, 2, columns), 0);
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(query, kTable, "DOC", "/a[b > 50]"), 0);
  ASSERT_EQ(VL_stream_create(conn, &stream), 0);
  ASSERT_EQ(VL_stream_query_with_info(stream, query), 0) << conn->error.err_msg1;
  ASSERT_EQ(VL_stream_execute(stream), 0);
  VL_XMLDOC *fetched = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&fetched), 0);
  int32_t found = 0, matching = 0;
  while (VL_stream_fetch(stream) == 0) {
    ++found;
    int32_t n = 0, length = 0;
    ASSERT_EQ(VL_stream_get_integer(stream, 1, &n), 0);
    ASSERT_EQ(VL_stream_get_xml(stream, 2, fetched), 0) << stream_error(stream);
    ASSERT_EQ(VL_xmldoc_get_length(fetched, &length), 0);
    std::string text(static_cast<size_t>(length), '\0');
    ASSERT_EQ(VL_xmldoc_get_text(fetched, text.data()), 0);
    matching += n > 50 && text == document(n);
  }
  EXPECT_EQ(found, 50);
  EXPECT_EQ(matching, 50);
  VL_xmldoc_free(fetched);
  VL_stream_free(stream);
  VL_queryinfo_free(query);

  VL_XMLDOC *doc = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&doc), 0);

  const char contradicting[] = "<a><b>abc</b><c>x</c></a>";
  ASSERT_EQ(VL_xmldoc_set_text(doc, sizeof contradicting - 1, contradicting), 0);
  int32_t count = 0;
  VL_XMLTAGINFO **conflicts = nullptr;
  ASSERT_EQ(VL_xmldoc_get_tag_conflicts(conn, doc, index, &count, &conflicts), 0)
      << conn->error.err_msg1;
  ASSERT_EQ(count, 1);
  char name[512] = "";
  ASSERT_EQ(VL_xmltaginfo_get_name(conflicts[0], name), 0);
  EXPECT_STREQ(name, "/a/b");
  VL_xmltaginfo_free_array(count, conflicts);

  // A template derived from a document names the document's tags.
  const char sample[] = "<a><b>1</b><c>x</c></a>";
  ASSERT_EQ(VL_xmldoc_set_text(doc, sizeof sample - 1, sample), 0);
  VL_XMLINDEXINFO *derived = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_create(&derived), 0);
  ASSERT_EQ(VL_xmlindexinfo_set_name(derived, "DERIVED"), 0);
  ASSERT_EQ(VL_xmlindexinfo_generate_from_doc(conn, derived, doc), 0) << conn->error.err_msg1;
  std::string paths;
  for (int32_t i = 0; i < derived->num_tags; ++i)
    paths += std::string(derived->tags[i].tag_name) + " ";
  EXPECT_EQ(paths, "/a/b /a/c ");
  EXPECT_STREQ(derived->index_name, "DERIVED");
  VL_xmlindexinfo_free(derived);

  VL_XMLINDEXINFO **templates = nullptr;
  ASSERT_EQ(VL_xmlindex_get_info_list(conn, &templates, &count), 0) << conn->error.err_msg1;
  bool listed = false;
  for (int32_t i = 0; i < count; ++i)
    listed = listed || std::strcmp(templates[i]->index_name, kTemplate) == 0;
  EXPECT_TRUE(listed);
  VL_xmlindex_free_info_list(count, templates);

  ASSERT_EQ(VL_xmlcolumn_delete(conn, kTable, "DOC"), 0) << conn->error.err_msg1;
  EXPECT_EQ(xml_tables(), tables_before);
  VL_XMLINDEXINFO *kept = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_create(&kept), 0);
  EXPECT_EQ(VL_xmlindex_get_info(conn, kTemplate, kept), 0) << conn->error.err_msg1;
  EXPECT_EQ(kept->num_tags, 2);
  EXPECT_EQ(VL_xmlindex_delete_template(conn, kTemplate), 0) << conn->error.err_msg1;
  EXPECT_EQ(VL_table_delete(conn, kTable), 0) << conn->error.err_msg1;

  VL_xmlindexinfo_free(kept);
  VL_xmldoc_free(doc);
  VL_xmlcolumninfo_free(read);
  VL_xmlcolumninfo_free(column);
  VL_xmlindexinfo_free(index);
}

TEST_F(XmlColumns, DroppingTheTableTakesItsXmlStorage)
{
  ASSERT_NO_FATAL_FAILURE(create_table());
  const int32_t tables_before = xml_tables();
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, kTable, "DOC"), 0);
  ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0) << conn->error.err_msg1;
  EXPECT_GT(xml_tables(), tables_before);
  ASSERT_EQ(VL_table_delete(conn, kTable), 0) << conn->error.err_msg1;
  EXPECT_EQ(xml_tables(), tables_before);
  VL_xmlcolumninfo_free(column);
}

// Documents of falling lengths written through one stream come back as
// written: the room a longer document left in the stream's copy never
// travels with a shorter one, also when a text's sixth byte has bit 0x02
// set, in compressed and uncompressed columns, row by row and buffered.
TEST_F(XmlColumns, DocumentsOfFallingLengthsThroughOneStreamComeBackAsWritten)
{
  const std::string written[] = {"<a>bank of the river</a>", "<a>money</a>",
                                 "<a>honey</a>        ", "<a>money</a>", "<a>n</a>"};
  for (const bool uncompressed : {false, true}) {
    for (const int32_t write_mode : {0, 1}) {
      SCOPED_TRACE(std::string(uncompressed ? "uncompressed" : "compressed") + " mode " +
                   std::to_string(write_mode));
      VL_table_delete(conn, kTable);
      ASSERT_NO_FATAL_FAILURE(create_table());
      VL_XMLCOLUMNINFO *column = nullptr;
      ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
      ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, kTable, "DOC"), 0);
      if (uncompressed)
        ASSERT_EQ(VL_xmlcolumninfo_set_uncompress_mode(column), 0);
      ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0) << conn->error.err_msg1;
      VL_xmlcolumninfo_free(column);

      VL_STREAM *stream = nullptr;
      ASSERT_EQ(VL_stream_create(conn, &stream), 0);
      char id_name[] = "ID", doc_name[] = "DOC";
      char *columns[] = {id_name, doc_name};
      ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0) << stream_error(stream);
      ASSERT_EQ(VL_stream_set_write_mode(stream, write_mode), 0);
      VL_XMLDOC *doc = nullptr;
      ASSERT_EQ(VL_xmldoc_create(&doc), 0);
      for (int32_t n = 1; n <= static_cast<int32_t>(std::size(written)); ++n) {
        const std::string &text = written[n - 1];
        ASSERT_EQ(VL_xmldoc_set_text(doc, static_cast<int32_t>(text.size()), text.c_str()), 0);
        ASSERT_EQ(VL_stream_set_integer(stream, 1, &n), 0);
        ASSERT_EQ(VL_stream_set_xml(stream, 2, doc), 0);
        ASSERT_EQ(VL_stream_execute(stream), 0) << n << " " << stream_error(stream);
      }
      if (write_mode == 1)
        ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << stream_error(stream);
      VL_xmldoc_free(doc);
      ASSERT_EQ(VL_stream_free(stream), 0);

      char table_name[sizeof kTable];
      std::strcpy(table_name, kTable);
      char *tables[] = {table_name};
      VL_SQL_CONSTRUCT construct{1, tables, nullptr};
      ASSERT_EQ(VL_stream_create(conn, &stream), 0);
      ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << stream_error(stream);
      ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error(stream);
      VL_XMLDOC *fetched = nullptr;
      ASSERT_EQ(VL_xmldoc_create(&fetched), 0);
      std::vector<std::string> read(std::size(written));
      while (VL_stream_fetch(stream) == 0) {
        int32_t n = 0, length = 0;
        ASSERT_EQ(VL_stream_get_integer(stream, 1, &n), 0);
        ASSERT_EQ(VL_stream_get_xml(stream, 2, fetched), 0) << stream_error(stream);
        ASSERT_EQ(VL_xmldoc_get_length(fetched, &length), 0);
        std::string text(static_cast<size_t>(length), '\0');
        ASSERT_EQ(VL_xmldoc_get_text(fetched, text.data()), 0);
        ASSERT_TRUE(n >= 1 && n <= static_cast<int32_t>(read.size())) << n;
        read[static_cast<size_t>(n - 1)] = text;
      }
      VL_xmldoc_free(fetched);
      VL_stream_free(stream);
      EXPECT_EQ(read, std::vector<std::string>(std::begin(written), std::end(written)));
      EXPECT_EQ(VL_table_delete(conn, kTable), 0) << conn->error.err_msg1;
    }
  }
}

// A table dropped and made again under the same name with other columns
// and an XML column takes documents in its new column, whether that column
// keeps the first one's name or has another.
TEST_F(XmlColumns, ATableMadeAgainTakesDocumentsInItsNewXmlColumn)
{
  const auto make = [&](const char *integer_column, const char *xml_column) {
    ASSERT_NO_FATAL_FAILURE(create_table(integer_column));
    VL_XMLCOLUMNINFO *column = nullptr;
    ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
    ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, kTable, xml_column), 0);
    ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0) << conn->error.err_msg1;
    VL_xmlcolumninfo_free(column);
  };
  const auto write = [&](const char *integer_column, const char *xml_column) {
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(conn, &stream), 0);
    std::string first = integer_column, second = xml_column;
    char *columns[] = {first.data(), second.data()};
    ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0) << stream_error(stream);
    VL_XMLDOC *written = nullptr;
    ASSERT_EQ(VL_xmldoc_create(&written), 0);
    for (int32_t n = 1; n <= 2; ++n) {
      const std::string text = document(n);
      ASSERT_EQ(VL_xmldoc_set_text(written, static_cast<int32_t>(text.size()), text.c_str()), 0);
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &n), 0);
      ASSERT_EQ(VL_stream_set_xml(stream, 2, written), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << n << " " << stream_error(stream);
    }
    VL_xmldoc_free(written);
    ASSERT_EQ(VL_stream_free(stream), 0);
    EXPECT_EQ(worker_test::worker_database->superuser(
                  "SELECT count(DISTINCT " + second + ") FROM " +
                  stream_test::client_table("e2e_xml_parts") + " WHERE " + second + " > 0"),
              "2");
  };
  for (const char *again : {"DOC", "NOTE"}) {
    SCOPED_TRACE(again);
    make("ID", "DOC");
    write("ID", "DOC");
    ASSERT_EQ(VL_table_delete(conn, kTable), 0) << conn->error.err_msg1;
    make("PART_NO", again);
    write("PART_NO", again);
    ASSERT_EQ(VL_table_delete(conn, kTable), 0) << conn->error.err_msg1;
  }
}

} // namespace

} // namespace xml_columns_end_to_end_test
