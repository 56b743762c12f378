// The document ids a row holds in its table's XML columns.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_errlog.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

// The table's XML columns from the cache (entries malloc'd; none: null).
int32_t xml_columns_of(DB_STREAM *stream, const VL_REGINFO *registration, int32_t *count,
                       XmlColumnCacheEntry ***entries)
{
  const std::string table = std::string(registration->owner) + "." + registration->table_name;
  const char *all[] = {"*"};
  const char *tables[] = {table.c_str()};
  return db_construct_xml_cache(stream->instance, stream, 1, all, 1, tables, count, entries);
}

} // namespace

int32_t db_xml_fetch_ids(DB_STREAM *stream, const VL_REGINFO *registration,
                         const char *row_query_column, int32_t row_id, int32_t **doc_ids)
{
  if (!doc_ids)
    return -65;
  *doc_ids = nullptr;
  if (!stream || !registration || !row_query_column)
    return -65;
  db_stream_free_xml_handle(stream);
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  if (int32_t status = xml_columns_of(stream, registration, &count, &entries); status != 0)
    return status;
  std::vector<XmlDocColumn> columns;
  std::string sql = "SELECT ";
  for (int32_t c = 0; c < count; ++c) {
    XmlDocColumn column{};
    std::snprintf(column.name, sizeof column.name, "%s", entries[c]->column);
    column.xml_column_id = entries[c]->column_id;
    column.stream_index = -1;
    sql += std::string(c > 0 ? ", " : "") + column.name;
    columns.push_back(column);
  }
  std::free(entries);
  if (columns.empty())
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(table, sizeof table, "%s.%s", registration->owner, registration->table_name);
  for (const XmlDocColumn &column : columns) {
    if (!db_is_plain_identifier(column.name, DB_COLUMN_NAME_SIZE))
      return -66;
  }
  if (!db_is_plain_object_name(table) ||
      !db_is_plain_identifier(row_query_column, DB_COLUMN_NAME_SIZE))
    return -66;
  sql += std::string(" FROM ") + table + " WHERE " + row_query_column + " = :row_id";

  auto *handle = new (std::nothrow) XmlDocHandle;
  auto *ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * columns.size()));
  if (!handle || !ids) {
    delete handle;
    std::free(ids);
    return -12;
  }
  std::snprintf(handle->owner, sizeof handle->owner, "%s", registration->owner);
  std::snprintf(handle->table, sizeof handle->table, "%s", registration->table_name);
  handle->columns = columns;
  stream->xml_handle = handle;

  std::vector<int16_t> indicators(columns.size(), -1);
  DB_SDA statement;
  db_sda_init(stream->instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = static_cast<int32_t>(columns.size());
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  for (size_t c = 0; status == 0 && c < columns.size(); ++c) {
    ids[c] = -1;
    status = db_sda_define_by_pos(&statement, static_cast<int32_t>(c + 1), &ids[c],
                                  sizeof(int32_t), SQLT_INT, &indicators[c], nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":row_id", &row_id, sizeof row_id, SQLT_INT, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  // A missing row holds no documents: its delete reports it.
  if (status == 1403)
    status = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (status != 0 || indicators[c] == -1)
      ids[c] = -1;
  }
  if (status != 0) {
    VLS_print_vlmerr(stream->instance->log, 0, "db_xml_fetch_ids: Execute/Fetch error %d.\n\n",
                     status);
    if (status > 0) {
      db_stream_err(stream, db_sda_oci_error(&statement));
      status = -51;
    }
    std::free(ids);
    db_sda_free(&statement);
    return status;
  }
  db_sda_free(&statement);
  *doc_ids = ids;
  return 0;
}
