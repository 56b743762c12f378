// The documents of rows deleted under a state: those no other row version
// holds are collected per column and deleted in batches.
#include "rows/state_deletes/xml_state_deletes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "rows/state_deletes/state_delete.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_errlog.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_shared_documents.h"

namespace
{

// "DELETE FROM <documents> WHERE VLM_XML_ID IN (:1, ..., :n)" for the
// column, prepared again when the batch size changes.
int32_t prepare_delete(DB_STREAM *stream, const XmlDocHandle &handle, const XmlDocColumn &column,
                       int32_t batch, StateDeleteXmlColumn &state)
{
  if (state.delete_prepared && state.doc_delete.binds_requested == batch)
    return 0;
  char documents[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column.xml_column_id, handle.owner, documents);
  std::string sql = std::string("DELETE FROM ") + documents + " WHERE VLM_XML_ID IN (";
  for (int32_t p = 1; p <= batch; ++p)
    sql += (p > 1 ? ", :" : ":") + std::to_string(p);
  sql += ")";
  db_sda_free(&state.doc_delete);
  db_sda_init(stream->instance, &state.doc_delete);
  state.doc_delete.binds_requested = batch;
  state.delete_prepared = 0;
  if (int32_t status = db_sda_prepare_stmt(&state.doc_delete, sql.c_str()); status != 0)
    return status;
  state.delete_prepared = 1;
  return 0;
}

} // namespace

int32_t db_construct_xml_cache(DB_INSTANCE *instance, DB_STREAM *stream,
                               const StateFilterTable *table)
{
  if (!instance || !stream || !table)
    return -65;
  db_stream_free_xml_handle(stream);
  const char *all[] = {"*"};
  const char *tables[] = {table->table_name};
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  if (int32_t status =
          db_construct_xml_cache(instance, stream, 1, all, 1, tables, &count, &entries);
      status != 0)
    return status;
  std::vector<XmlDocColumn> columns;
  for (int32_t e = 0; e < count; ++e) {
    for (int16_t c = 0; c < table->column_count; ++c) {
      if (strcasecmp(table->columns[c], entries[e]->column) != 0)
        continue;
      XmlDocColumn column{};
      std::snprintf(column.name, sizeof column.name, "%s", entries[e]->column);
      column.xml_column_id = entries[e]->column_id;
      column.stream_index = c;
      columns.push_back(column);
    }
  }
  const XmlColumnCacheEntry *first = count > 0 ? entries[0] : nullptr;
  std::string owner = first ? first->owner : "", name = first ? first->table : "";
  std::free(entries);
  if (columns.empty())
    return 0;
  auto *handle = new (std::nothrow) XmlDocHandle;
  if (!handle)
    return -12;
  std::snprintf(handle->owner, sizeof handle->owner, "%s", owner.c_str());
  std::snprintf(handle->table, sizeof handle->table, "%s", name.c_str());
  handle->columns = std::move(columns);
  stream->xml_handle = handle;
  return 0;
}

int32_t db_state_delete_xml(DB_STREAM *stream, const VL_REGINFO *registration,
                            StateDeleteContext *context, int32_t row)
{
  if (!stream->xml_handle || row < 0 || row >= DB_STATE_DELETE_FETCH)
    return -65;
  const std::vector<XmlDocColumn> &columns = stream->xml_handle->columns;
  if (context->xml.size() != columns.size())
    return -65;
  for (size_t c = 0; c < columns.size(); ++c) {
    StateDeleteXmlColumn &state = context->xml[c];
    if (state.doc_nulls[row] == -1)
      continue;
    if (state.collected_count >= DB_STATE_DELETE_FETCH)
      return -66;
    const XmlSharingTest test{context->table, context->adds_table, registration->rowid_column,
                              columns[c].name};
    int32_t used = 0;
    const int32_t status = db_is_xml_multiply_used(stream, test, state.doc_ids[row],
                                                   !state.check_prepared, &state.check, &used);
    state.check_prepared = status == 0;
    if (status != 0)
      return status;
    if (!used)
      state.collected[state.collected_count++] = state.doc_ids[row];
  }
  return 0;
}

int32_t db_state_delete_xmldocs(DB_STREAM *stream, StateDeleteContext *context)
{
  if (!stream->xml_handle || context->xml.size() != stream->xml_handle->columns.size())
    return -65;
  for (size_t c = 0; c < context->xml.size(); ++c) {
    StateDeleteXmlColumn &state = context->xml[c];
    if (state.collected_count == 0)
      continue;
    const int32_t batch = std::max(context->xml_placeholders, state.collected_count);
    if (int32_t status = prepare_delete(stream, *stream->xml_handle, stream->xml_handle->columns[c],
                                        batch, state);
        status != 0)
      return status;
    std::vector<int32_t> ids(static_cast<size_t>(batch), 0);
    std::vector<int16_t> nulls(static_cast<size_t>(batch), -1);
    int32_t status = 0;
    for (int32_t p = 0; status == 0 && p < batch; ++p) {
      if (p < state.collected_count) {
        ids[static_cast<size_t>(p)] = state.collected[p];
        nulls[static_cast<size_t>(p)] = 0;
      }
      const std::string name = ":" + std::to_string(p + 1);
      status =
          db_sda_bind_by_name(&state.doc_delete, name.c_str(), &ids[static_cast<size_t>(p)],
                              sizeof(int32_t), SQLT_INT, &nulls[static_cast<size_t>(p)], nullptr);
    }
    if (status == 0)
      status = db_sda_execute_stmt(&state.doc_delete, 1, DB_EXEC_DEFAULT);
    if (status != 0) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "db_state_delete_xmldocs: Oracle Execute error %d.\n\n", status);
      if (status > 0) {
        db_stream_err(stream, db_sda_oci_error(&state.doc_delete));
        status = -51;
      }
      for (size_t done = 0; done <= c; ++done) {
        db_sda_free(&context->xml[done].doc_delete);
        context->xml[done].delete_prepared = 0;
      }
      return status;
    }
    state.collected_count = 0;
  }
  return 0;
}
