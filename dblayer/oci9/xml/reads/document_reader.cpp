// The XML documents of query results: a read handle made at the describe,
// one statement per XML column selecting a document by its id, the
// document's pieces gathered and handed out in the form the client reads.
#include "xml/reads/document_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_compressed_feature.h"
#include "vlm_query_records.h"
#include "vlm_xml_records.h"
#include "xml/columns/document_table.h"
#include "xml/writes/stored_document.h"
#include "xml/xml_doc_handle.h"

namespace
{

constexpr int32_t kNeedData = 99;
constexpr int32_t kNoData = 1403;
constexpr unsigned char kPlainMark = 0x02;
constexpr int32_t kFlagsByte = 5;

struct ColumnReader {
  explicit ColumnReader(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &select);
  }
  ~ColumnReader()
  {
    db_sda_free(&select);
  }
  ColumnReader(const ColumnReader &) = delete;
  ColumnReader &operator=(const ColumnReader &) = delete;

  int16_t stream_index = -1;
  int32_t column_id = 0;
  int32_t column_flags = 0;
  char owner[DB_OWNER_NAME_SIZE] = "";
  int32_t kind = DB_XML_DOC_UNKNOWN;
  bool prepared = false;
  int32_t bound_id = 0;
  DB_SDA select{};
  std::vector<unsigned char> stored;
};

} // namespace

struct XmlDocReadState {
  std::vector<std::unique_ptr<ColumnReader>> columns;
};

namespace
{

// The select list's name names the entry's column: a bare name any of the
// query's tables may hold, a qualified one the entry's table.
bool names_column(DB_STREAM *stream, const char *name, const XmlColumnCacheEntry &entry)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE];
  if (db_parse_column_name(stream->instance, name, stream->default_owner, nullptr, owner, table,
                           column) != 0)
    return false;
  if (std::strcmp(column, entry.column) != 0)
    return false;
  return table[0] == '\0' ||
         (std::strcmp(table, entry.table) == 0 && std::strcmp(owner, entry.owner) == 0);
}

// The query's tables, or the registration's.
std::vector<std::string> query_tables(const DB_STREAM *stream, const VL_REGINFO *registration)
{
  std::vector<std::string> tables;
  const VL_SQL_CONSTRUCT *construct = stream->query_info ? stream->query_info->construct : nullptr;
  for (int32_t t = 0; construct && construct->tables && t < construct->num_tables; ++t)
    if (construct->tables[t])
      tables.emplace_back(construct->tables[t]);
  if (tables.empty() && registration && registration->table_name[0])
    tables.push_back(std::string(registration->owner) + "." + registration->table_name);
  return tables;
}

int32_t failure(DB_STREAM *stream, DB_SDA *statement)
{
  db_stream_err(stream, db_sda_oci_error(statement));
  return -51;
}

int32_t prepare(DB_STREAM *stream, ColumnReader &reader)
{
  DB_INSTANCE *instance = stream->instance;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(reader.column_id, nullptr, table);
  if (int32_t status = S_get_xml_doc_storage(instance, reader.owner, table, &reader.kind);
      status != 0) {
    return status;
  }
  if (reader.kind < DB_XML_DOC_BLOB || reader.kind > DB_XML_DOC_NCLOB)
    return -53;
  db_make_xmldoc_table_name(reader.column_id, reader.owner, table);
  const std::string sql =
      std::string("SELECT xml_doc FROM ") + table + " WHERE VLM_XML_ID = :doc_id";
  DB_SDA *select = &reader.select;
  select->binds_requested = 1;
  select->defines_requested = 1;
  if (db_sda_prepare_stmt(select, sql.c_str()) != 0 ||
      db_sda_bind_by_name(select, ":doc_id", &reader.bound_id, sizeof reader.bound_id, SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(select, 1, nullptr, 0,
                           reader.kind == DB_XML_DOC_BLOB ? SQLT_LBI : SQLT_LNG, nullptr, nullptr,
                           nullptr) != 0) {
    return failure(stream, select);
  }
  if (reader.kind == DB_XML_DOC_NCLOB && db_sda_set_define_unicode_attrs(instance, select, 1) != 0)
    return failure(stream, select);
  reader.prepared = true;
  return 0;
}

// The stored bytes of document doc_id into reader.stored.
int32_t read_stored(DB_STREAM *stream, ColumnReader &reader, int32_t doc_id)
{
  reader.stored.clear();
  reader.bound_id = doc_id;
  DB_SDA *select = &reader.select;
  if (db_sda_execute_stmt(select, 0, DB_EXEC_DEFAULT) != 0)
    return failure(stream, select);
  int32_t status = db_sda_fetch(select, 1);
  while (status == kNeedData) {
    const size_t at = reader.stored.size();
    reader.stored.resize(at + DB_XML_READ_PIECE);
    int16_t indicator = 0;
    uint32_t received = 0;
    if (db_sda_set_piecewise_info(select, reader.stored.data() + at, DB_XML_READ_PIECE, &indicator,
                                  &received, nullptr) != 0)
      return failure(stream, select);
    status = db_sda_fetch(select, 1);
    reader.stored.resize(at + (status == 0 || status == kNeedData ? received : 0));
  }
  if (status == kNoData)
    return -4;
  if (status != 0)
    return failure(stream, select);
  if (reader.stored.size() > static_cast<size_t>(INT32_MAX) - DB_XML_HEADER_BYTES)
    return -12;
  return 0;
}

// The document's text buffer holds `bytes` bytes.
int32_t reserve(VL_XMLDOC *document, int32_t bytes)
{
  if (document->capacity >= bytes && document->text)
    return 0;
  void *grown = document->capacity > 0 ? std::realloc(document->text, static_cast<size_t>(bytes))
                                       : std::malloc(static_cast<size_t>(bytes));
  if (!grown)
    return -12;
  document->text = static_cast<char *>(grown);
  document->capacity = bytes;
  return 0;
}

ColumnReader *reader_of(DB_STREAM *stream, int16_t column)
{
  XmlDocHandle *handle = stream->xml_handle;
  if (!handle || !handle->reads)
    return nullptr;
  for (const std::unique_ptr<ColumnReader> &reader : handle->reads->columns)
    if (reader->stream_index == column)
      return reader.get();
  return nullptr;
}

} // namespace

void db_xml_free_read_state(XmlDocReadState *state)
{
  delete state;
}

int32_t db_xml_select_init(DB_STREAM *stream, const VL_REGINFO *registration, int16_t count,
                           VL_COLUMN_DEF *columns)
{
  if (stream->xml_handle && stream->xml_handle->reads)
    db_stream_free_xml_handle(stream);
  if (count <= 0 || !columns)
    return 0;
  bool integers = false;
  for (int16_t i = 0; i < count && !integers; ++i)
    integers = columns[i].vlm_type == VL_INT32_TYPE;
  if (!integers)
    return 0;
  try {
    const std::vector<std::string> tables = query_tables(stream, registration);
    // A lone registered table without XML columns needs no look-up.
    const bool plain = tables.size() == 1 && registration && registration->reg_id > 0 &&
                       !(registration->flags & VL_REG_XML);
    if (tables.empty() || plain)
      return 0;
    std::vector<const char *> names;
    for (const std::string &table : tables)
      names.push_back(table.c_str());
    const char *all = "*";
    int32_t found = 0;
    XmlColumnCacheEntry **entries = nullptr;
    const int32_t status =
        db_construct_xml_cache(stream->instance, stream, 1, &all,
                               static_cast<int32_t>(names.size()), names.data(), &found, &entries);
    const std::unique_ptr<XmlColumnCacheEntry *, decltype(&std::free)> owned(entries, &std::free);
    if (status != 0)
      return status;
    auto state = std::make_unique<XmlDocReadState>();
    auto handle = std::make_unique<XmlDocHandle>();
    for (int16_t i = 0; i < count; ++i) {
      if (columns[i].vlm_type != VL_INT32_TYPE)
        continue;
      for (int32_t e = 0; e < found; ++e) {
        const XmlColumnCacheEntry &entry = *entries[e];
        if (!entry.column[0] || !names_column(stream, columns[i].column_name, entry))
          continue;
        auto reader = std::make_unique<ColumnReader>(stream->instance);
        reader->stream_index = i;
        reader->column_id = entry.column_id;
        reader->column_flags = entry.flags;
        std::snprintf(reader->owner, sizeof reader->owner, "%s", entry.owner);
        XmlDocColumn column{};
        std::snprintf(column.name, sizeof column.name, "%s", entry.column);
        column.xml_column_id = entry.column_id;
        column.stream_index = i;
        if (handle->columns.empty()) {
          std::snprintf(handle->owner, sizeof handle->owner, "%s", entry.owner);
          std::snprintf(handle->table, sizeof handle->table, "%s", entry.table);
        }
        handle->columns.push_back(column);
        state->columns.push_back(std::move(reader));
        columns[i].vlm_type = VL_XML_TYPE;
        columns[i].size = 0;
        columns[i].decimal_digits = 0;
        break;
      }
    }
    if (state->columns.empty())
      return 0;
    db_stream_free_xml_handle(stream);
    handle->reads = state.release();
    stream->xml_handle = handle.release();
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_extract_xml_column(DB_STREAM *stream, int16_t column, int32_t doc_id,
                              VL_XMLDOC *document)
{
  ColumnReader *reader = reader_of(stream, column);
  if (!reader)
    return -343;
  try {
    if (!reader->prepared)
      if (int32_t status = prepare(stream, *reader); status != 0)
        return status;
    if (int32_t status = read_stored(stream, *reader, doc_id); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  std::memcpy(document->tag, "XdN", 4);
  document->doc_id = doc_id;
  auto length = static_cast<int32_t>(reader->stored.size());
  const bool compressed =
      reader->kind == DB_XML_DOC_BLOB && !(reader->column_flags & VL_XML_COLUMN_UNCOMPRESSED);
  if (compressed) {
    if (int32_t status = reserve(document, length > 0 ? length : 1); status != 0)
      return status;
    if (length > 0)
      std::memcpy(document->text, reader->stored.data(), static_cast<size_t>(length));
    document->length = length;
    return 0;
  }
  // UTF-16 text is stored with its terminating 0.
  if (reader->kind == DB_XML_DOC_NCLOB && length >= 2 && reader->stored[length - 1] == 0 &&
      reader->stored[length - 2] == 0)
    length -= 2;
  if (int32_t status = reserve(document, length + DB_XML_HEADER_BYTES); status != 0)
    return status;
  auto *header = reinterpret_cast<unsigned char *>(document->text);
  std::memset(header, 0, DB_XML_HEADER_BYTES);
  VLS_encode_varLONG(length, header);
  header[kFlagsByte] |= kPlainMark;
  if (length > 0)
    std::memcpy(header + DB_XML_HEADER_BYTES, reader->stored.data(), static_cast<size_t>(length));
  document->length = length + DB_XML_HEADER_BYTES;
  return 0;
}
