// vlmxml-write-bench: 10,000 documents (by default) of about 2 KB, each
// with ten tags of an XML index, written through the DBMS layer's document
// insert (parse, compression, document row with its full text, ten index
// rows with keys from the column's sequence), against the same compressed
// bytes, full text and index rows inserted through libpq with prepared
// statements, in the same run. Each way writes into tables of its own and
// commits every 100 documents. Prints the times and their ratio (the goal
// is 2 or less).
//
// Usage: vlmxml-write-bench USER [documents], the login's password on
// standard input; libpq connects through its environment (eval
// "$(scripts/pg-cluster env)") and works in USER's schema.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "vlm_dbstream.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/writes/document_writer.h"
#include "xml/writes/stored_document.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kLayerColumn = 991;
constexpr int32_t kLibpqColumn = 992;
constexpr int32_t kTags = 10;
constexpr int32_t kPerCommit = 100;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

void drop_tables(DB_INSTANCE *instance, int32_t column)
{
  const std::string n = std::to_string(column);
  bench::drop_table(instance, "vlm_xml_idx" + n);
  bench::drop_table(instance, "vlm_xml_doc" + n);
  db_execute_ddlsql(instance, ("DROP SEQUENCE xml_idx" + n + "_id_generator").c_str(), 0,
                    DB_EXEC_COMMIT);
}

void make_tables(DB_INSTANCE *instance, int32_t column)
{
  const std::string n = std::to_string(column);
  drop_tables(instance, column);
  for (const std::string &sql :
       {"CREATE TABLE vlm_xml_doc" + n +
            " (VLM_XML_ID INTEGER NOT NULL, doc_property INTEGER, xml_doc BLOB NOT NULL, "
            "xml_doc_val CLOB, CONSTRAINT xml_doc" + n + "_pk PRIMARY KEY (VLM_XML_ID))",
        "CREATE INDEX xmldocix" + n + "_tx ON vlm_xml_doc" + n +
            " (xml_doc_val) INDEXTYPE IS CTXSYS.CONTEXT",
        "CREATE TABLE vlm_xml_idx" + n +
            " (xml_key_column INTEGER NOT NULL, VLM_XML_ID INTEGER NOT NULL, tag_id INTEGER NOT "
            "NULL, double_tag DOUBLE PRECISION, text_tag CLOB, CONSTRAINT xmlix" + n +
            "_pk PRIMARY KEY (xml_key_column), CONSTRAINT xmlix" + n +
            "_fk1 FOREIGN KEY (VLM_XML_ID) REFERENCES vlm_xml_doc" + n +
            " (VLM_XML_ID) ON DELETE CASCADE)",
        "CREATE INDEX xmlix" + n + "_id ON vlm_xml_idx" + n + " (VLM_XML_ID)",
        "CREATE INDEX xmlix" + n + "_tg ON vlm_xml_idx" + n + " (tag_id)",
        "CREATE INDEX xmlix" + n + "_tx ON vlm_xml_idx" + n +
            " (text_tag) INDEXTYPE IS CTXSYS.CONTEXT",
        "CREATE SEQUENCE xml_idx" + n + "_id_generator START WITH 1 INCREMENT BY 10 NOCACHE"}) {
    bench::run_sql(instance, sql);
  }
}

// Document k: ten tags of about 200 bytes of words each.
std::string document_text(int32_t k)
{
  std::string text = "<r>";
  for (int32_t t = 0; t < kTags; ++t) {
    text += "<t" + std::to_string(t) + ">";
    for (int32_t w = 0; w < 27; ++w)
      text += "word" + std::to_string((k * 31 + t * 7 + w) % 997) + " ";
    text += "</t" + std::to_string(t) + ">";
  }
  return text + "</r>";
}

// The index of the ten tags /r/t0 .. /r/t9, all text, ids 1 to 10.
struct Index {
  std::vector<VL_XMLTAGINFO> tags;
  VL_XMLINDEXINFO info{};
  Index()
  {
    for (int32_t t = 0; t < kTags; ++t) {
      VL_XMLTAGINFO tag{};
      const std::string name = "/r/t" + std::to_string(t);
      for (size_t c = 0; c < name.size(); ++c)
        tag.tag_name[2 * c] = name[c];
      tag.tag_id = t + 1;
      tag.data_type = 1;
      tags.push_back(tag);
    }
    info.index_id = 1;
    info.index_type = VL_XML_INDEX_DEFINITION;
    info.num_tags = kTags;
    info.tags = tags.data();
  }
};

// A stream whose document handle writes column kLayerColumn of the
// user's tables.
DB_STREAM *document_stream(DB_INSTANCE *instance, const char *user, const Index &index)
{
  VL_STREAM_SPEC spec{};
  spec.attribute_bytes = 10000;
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "xml", spec) != 0)
    fail("DB_stream_init failed");
  auto *handle = new XmlDocHandle;
  std::snprintf(handle->owner, sizeof handle->owner, "%s", user);
  handle->columns.push_back({"BODY", kLayerColumn, 0});
  handle->writes = new XmlDocWriteState;
  auto *writer = new XmlColumnWriter;
  std::snprintf(writer->owner, sizeof writer->owner, "%s", user);
  writer->column_id = kLayerColumn;
  writer->doc_type = 1;
  writer->index = index.info;
  writer->index.tags = static_cast<VL_XMLTAGINFO *>(std::malloc(sizeof(VL_XMLTAGINFO) * kTags));
  std::memcpy(writer->index.tags, index.info.tags, sizeof(VL_XMLTAGINFO) * kTags);
  handle->writes->columns.push_back(writer);
  if (VLS_deflate_init(&handle->writes->deflater) != 0)
    fail("VLS_deflate_init failed");
  stream->xml_handle = handle;
  if (db_xml_insert_init(stream, 0) != 0)
    fail(std::string("db_xml_insert_init: ") + instance->error.err_msg1);
  return stream;
}

double layer_run(DB_INSTANCE *instance, DB_STREAM *stream, const std::vector<std::string> &texts)
{
  const Clock::time_point start = Clock::now();
  for (size_t k = 0; k < texts.size(); ++k) {
    VL_XMLDOC doc{};
    doc.doc_id = static_cast<int32_t>(k) + 1;
    doc.length = static_cast<int32_t>(texts[k].size());
    doc.text = const_cast<char *>(texts[k].data());
    void *values[] = {&doc};
    const int16_t indicators[] = {VL_IND_VALUE};
    if (db_execute_insert_xml(stream, indicators, values, 0) != 0)
      fail(std::string("db_execute_insert_xml: ") + instance->error.err_msg1);
    if ((k + 1) % kPerCommit == 0)
      DB_trans_def_commit(instance);
  }
  DB_trans_def_commit(instance);
  return seconds_since(start);
}

void pq_command(PGconn *pg, const char *sql)
{
  PGresult *result = PQexec(pg, sql);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string(sql) + ": " + PQerrorMessage(pg));
  PQclear(result);
}

void pq_prepare(PGconn *pg, const char *name, const std::string &sql, int parameters)
{
  PGresult *result = PQprepare(pg, name, sql.c_str(), parameters, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("prepare ") + name + ": " + PQerrorMessage(pg));
  PQclear(result);
}

// What libpq writes of one document: its stored bytes, full text and the
// texts of its ten tags.
struct Written {
  std::vector<unsigned char> stored;
  std::string full_text;
  std::vector<std::string> tags;
};

Written written_form(VLS_ZSTREAM *deflater, const std::string &text)
{
  Written w;
  VL_XMLDOC doc{};
  doc.length = static_cast<int32_t>(text.size());
  doc.text = const_cast<char *>(text.data());
  int32_t size = 0;
  if (db_xml_store_document(deflater, 0, doc, w.stored, &size) != 0)
    fail("db_xml_store_document failed");
  w.stored.resize(static_cast<size_t>(size));
  for (size_t open = text.find("<t"); open != std::string::npos; open = text.find("<t", open)) {
    const size_t begin = text.find('>', open) + 1;
    const size_t end = text.find("</t", begin);
    w.tags.push_back(text.substr(begin, end - begin));
    w.full_text += " ; " + w.tags.back();
    open = end + 3;
  }
  return w;
}

double pq_run(PGconn *pg, const std::vector<Written> &forms)
{
  const std::string n = std::to_string(kLibpqColumn);
  std::string rows = "INSERT INTO vlm_xml_idx" + n +
                     " (xml_key_column, vlm_xml_id, tag_id, double_tag, text_tag) VALUES ";
  for (int32_t t = 0; t < kTags; ++t) {
    rows += (t ? ", ($" : "($") + std::to_string(3 * t + 1) + "::integer, $" +
            std::to_string(3 * t + 2) + "::integer, $" + std::to_string(3 * t + 3) +
            "::integer, NULL, $" + std::to_string(3 * kTags + t + 1) + ")";
  }
  pq_prepare(pg, "doc",
             "INSERT INTO vlm_xml_doc" + n +
                 " (vlm_xml_id, doc_property, xml_doc, xml_doc_val) VALUES ($1, NULL, $2, $3)",
             3);
  pq_prepare(pg, "rows", rows, 4 * kTags);
  const Clock::time_point start = Clock::now();
  pq_command(pg, "BEGIN");
  int32_t key = 1;
  for (size_t k = 0; k < forms.size(); ++k) {
    const Written &w = forms[k];
    const std::string id = std::to_string(k + 1);
    const char *doc_values[] = {id.c_str(), reinterpret_cast<const char *>(w.stored.data()),
                                w.full_text.c_str()};
    const int lengths[] = {0, static_cast<int>(w.stored.size()), 0};
    const int formats[] = {0, 1, 0};
    PGresult *result = PQexecPrepared(pg, "doc", 3, doc_values, lengths, formats, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
      fail(std::string("libpq document: ") + PQerrorMessage(pg));
    PQclear(result);
    std::vector<std::string> numbers;
    for (int32_t t = 0; t < kTags; ++t) {
      numbers.push_back(std::to_string(key++));
      numbers.push_back(id);
      numbers.push_back(std::to_string(t + 1));
    }
    std::vector<const char *> row_values;
    for (const std::string &number : numbers)
      row_values.push_back(number.c_str());
    for (const std::string &tag : w.tags)
      row_values.push_back(tag.c_str());
    result = PQexecPrepared(pg, "rows", 4 * kTags, row_values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
      fail(std::string("libpq index rows: ") + PQerrorMessage(pg));
    PQclear(result);
    if ((k + 1) % kPerCommit == 0) {
      pq_command(pg, "COMMIT");
      pq_command(pg, "BEGIN");
    }
  }
  pq_command(pg, "COMMIT");
  return seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmxml-write-bench");
  if (argc < 2)
    fail("usage: vlmxml-write-bench USER [documents] < password");
  const char *user = argv[1];
  const int32_t documents = argc > 2 ? std::atoi(argv[2]) : 10000;
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  PGconn *pg = bench::libpq_in_schema_of(user);

  make_tables(instance, kLayerColumn);
  make_tables(instance, kLibpqColumn);
  std::vector<std::string> texts;
  for (int32_t k = 0; k < documents; ++k)
    texts.push_back(document_text(k));
  VLS_ZSTREAM *deflater = nullptr;
  if (VLS_deflate_init(&deflater) != 0)
    fail("VLS_deflate_init failed");
  std::vector<Written> forms;
  for (const std::string &text : texts)
    forms.push_back(written_form(deflater, text));
  VLS_deflate_end(deflater);

  const Index index;
  DB_STREAM *stream = document_stream(instance, user, index);
  const double layer = layer_run(instance, stream, texts);
  const double libpq = pq_run(pg, forms);
  std::printf("%d documents of %zu bytes, %d index rows each\n", documents, texts[0].size(), kTags);
  std::printf("DBMS layer: %.3f s\nlibpq:      %.3f s\nratio:      %.2f (goal 2 or less)\n", layer,
              libpq, libpq > 0 ? layer / libpq : 0.0);
  DB_stream_free(stream);
  std::free(stream);
  drop_tables(instance, kLayerColumn);
  drop_tables(instance, kLibpqColumn);
  PQfinish(pg);
  DB_instance_close(instance);
  return 0;
}
