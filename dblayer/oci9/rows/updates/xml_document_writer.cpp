#include "xml/writes/document_writer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "rows/updates/update_state.h"
#include "tables/ddl/table_storage.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbxml.h"
#include "vlm_errlog.h"
#include "vlm_row.h"
#include "xml/columns/document_table.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_index_defs.h"

XmlColumnWriter::XmlColumnWriter()
{
  for (DB_SDA *statement :
       {&doc_insert, &idx_insert, &doc_update, &doc_delete, &idx_insert_update, &idx_delete}) {
    db_sda_init(nullptr, statement);
  }
}

XmlColumnWriter::~XmlColumnWriter()
{
  db_sda_free(&doc_insert);
  db_sda_free(&idx_insert);
  free_update_statements();
  DB_xmlindex_free_tags(&index);
}

void XmlColumnWriter::free_update_statements()
{
  for (DB_SDA *statement : {&doc_update, &doc_delete, &idx_insert_update, &idx_delete})
    db_sda_free(statement);
  update_ids = 0;
}

XmlDocWriteState::~XmlDocWriteState()
{
  for (XmlColumnWriter *column : columns)
    delete column;
  if (deflater)
    VLS_deflate_end(deflater);
  std::free(full_text);
}

int32_t db_xml_reserve_full_text(XmlDocWriteState &state, int32_t length)
{
  const int64_t wanted = std::max<int64_t>(int64_t{length} * 2 + 2, 100000);
  if (wanted > INT32_MAX)
    return -12;
  if (state.full_text_capacity < wanted) {
    void *grown = std::realloc(state.full_text, static_cast<size_t>(wanted));
    if (!grown)
      return -12;
    state.full_text = static_cast<uint16_t *>(grown);
    state.full_text_capacity = static_cast<int32_t>(wanted);
  }
  state.full_text[0] = 0;
  return 0;
}

int32_t db_xml_wide_bytes(const uint16_t *text)
{
  int32_t units = 0;
  while (text && text[units] != 0)
    ++units;
  return units * 2;
}

int32_t S_get_text_index_update_method(DB_INSTANCE *instance, const char *keyword, bool has_index,
                                       int32_t *method, char *memory)
{
  *method = DB_XML_TEXT_UPDATE_NONE;
  memory[0] = '\0';
  if (!keyword || keyword[0] == '\0' || !has_index)
    return 0;
  DB_TABLE_STORAGE storage;
  try {
    if (int32_t status = db_read_keyword_storage(instance, keyword, &storage); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (const char *text = storage.clause("XML_IDX_TEXT_UPDATE_METHOD")) {
    if (std::strcmp(text, "BUFFERED") == 0) {
      *method = DB_XML_TEXT_UPDATE_BUFFERED;
    } else if (std::strcmp(text, "IMMEDIATE") == 0) {
      *method = DB_XML_TEXT_UPDATE_IMMEDIATE;
    } else if (std::strcmp(text, "NONE") != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "Warning: Invalid XML_IDX_TEXT_UPDATE_METHOD setting.\nSetting this "
                       "parameter to default value.\n\n");
    }
  }
  if (const char *text = storage.clause("XML_IDX_TEXT_UPDATE_MEMORY"))
    std::snprintf(memory, DB_XML_TEXT_MEMORY_SIZE, "%s", text);
  return 0;
}

namespace
{

// The handle's columns from the table's entries, each at its place among
// the stream's XML columns (-1 when not among them).
void name_columns(DB_STREAM *stream, XmlDocHandle &handle, XmlColumnCacheEntry **entries,
                  int32_t count)
{
  const DB_ROW_VALUES &values = stream->row_values;
  for (int32_t e = 0; e < count; ++e) {
    XmlDocColumn column{};
    std::snprintf(column.name, sizeof column.name, "%s", entries[e]->column);
    column.xml_column_id = entries[e]->column_id;
    column.stream_index = -1;
    for (int16_t k = 0; values.columns && k < values.column_count; ++k) {
      if (values.columns[k].vlm_type == VL_XML_TYPE &&
          std::strcmp(values.columns[k].column_name, column.name) == 0) {
        column.stream_index = k;
      }
    }
    handle.columns.push_back(column);
  }
}

int32_t make_writer(const XmlColumnCacheEntry &entry, XmlColumnWriter *writer)
{
  std::snprintf(writer->owner, sizeof writer->owner, "%s", entry.owner);
  writer->column_id = entry.column_id;
  writer->flags = entry.flags;
  std::snprintf(writer->keyword, sizeof writer->keyword, "%s", entry.config_keyword);
  return entry.index.index_id > 0 ? S_xmlindex_copy(&entry.index, &writer->index) : 0;
}

int32_t make_state(DB_STREAM *stream, XmlDocHandle &handle)
{
  const char *all = "*";
  char qualified[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(qualified, sizeof qualified, "%s.%s", handle.owner, handle.table);
  const char *table = qualified;
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  if (int32_t status =
          db_construct_xml_cache(stream->instance, stream, 1, &all, 1, &table, &count, &entries);
      status != 0) {
    return status;
  }
  if (handle.columns.empty())
    name_columns(stream, handle, entries, count);
  auto *state = new XmlDocWriteState;
  handle.writes = state;
  int32_t status = VLS_deflate_init(&state->deflater);
  for (const XmlDocColumn &column : handle.columns) {
    if (status != 0)
      break;
    auto *writer = new XmlColumnWriter;
    state->columns.push_back(writer);
    status = -343;
    for (int32_t e = 0; e < count; ++e) {
      if (entries[e]->column_id == column.xml_column_id) {
        status = make_writer(*entries[e], writer);
        break;
      }
    }
  }
  std::free(entries);
  if (status != 0) {
    delete handle.writes;
    handle.writes = nullptr;
  }
  return status;
}

// An update stream names its XML columns in the update's order, the order
// its callers count them in: the handle follows it.
void follow_update_columns(DB_STREAM *stream, XmlDocHandle &handle)
{
  const DB_STREAM_UPDATE &update = stream->update;
  bool same = handle.columns.size() == static_cast<size_t>(update.xml_count);
  for (int32_t x = 0; same && x < update.xml_count; ++x) {
    const XmlDocColumn &column = handle.columns[static_cast<size_t>(x)];
    same = column.xml_column_id == update.xml_columns[x].xml_column_id &&
           column.stream_index == update.xml_columns[x].column_index;
  }
  if (same)
    return;
  handle.columns.clear();
  for (int32_t x = 0; x < update.xml_count; ++x) {
    XmlDocColumn column{};
    std::snprintf(column.name, sizeof column.name, "%s", update.xml_columns[x].column);
    column.xml_column_id = update.xml_columns[x].xml_column_id;
    column.stream_index = update.xml_columns[x].column_index;
    handle.columns.push_back(column);
  }
  delete handle.writes;
  handle.writes = nullptr;
}

} // namespace

int32_t db_xml_writer_state(DB_STREAM *stream, const char *owner, const char *table,
                            XmlDocWriteState **state)
{
  try {
    // A query's read handle names the columns it read, not those written.
    if (stream->xml_handle && stream->xml_handle->reads)
      db_stream_free_xml_handle(stream);
    if (!stream->xml_handle) {
      stream->xml_handle = new XmlDocHandle;
      std::snprintf(stream->xml_handle->owner, sizeof stream->xml_handle->owner, "%s", owner);
      std::snprintf(stream->xml_handle->table, sizeof stream->xml_handle->table, "%s", table);
    }
    XmlDocHandle &handle = *stream->xml_handle;
    if (handle.owner[0] == '\0') {
      std::snprintf(handle.owner, sizeof handle.owner, "%s", owner);
      std::snprintf(handle.table, sizeof handle.table, "%s", table);
    }
    if (stream->update.xml_count > 0)
      follow_update_columns(stream, handle);
    if (!handle.writes) {
      if (int32_t status = make_state(stream, handle); status != 0)
        return status;
    }
    *state = handle.writes;
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
