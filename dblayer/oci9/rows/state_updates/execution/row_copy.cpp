// Rows seen through the lineage: copied into the adds table with the
// caller's new values under the current state, the replaced version
// recorded in the deletes table. Both inserts buffer their rows in arrays.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/buffered_rows.h"
#include "core/stream/stream.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_state.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/state_updates/execution/update_execution.h"
#include "rows/state_updates/state_update.h"
#include "vlm_dbinserts.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kBuffered = 1;
const char *const kDeletesColumns[] = {"VLM_DELETES_ROW_ID", "VLM_STATE_ID", "DELETED_AT"};

// The adds insert on the caller's stream, for every table column.
int32_t prepare_adds_insert(DB_STREAM *stream, const VL_REGINFO *registration,
                            const StateFilter *filter, DB_STATE_UPDATE *context)
{
  VL_REGINFO copy = *registration;
  if (!context->shape_updated)
    copy.flags &= ~VL_REG_LAYER;
  if (!context->raster_updated)
    copy.flags &= ~VL_REG_RASTER;
  if (!stream->xml_handle)
    copy.flags &= ~VL_REG_XML;
  std::vector<VL_COLUMN_DEF> &columns = context->table_columns;
  std::vector<const char *> names;
  for (VL_COLUMN_DEF &column : columns) {
    if (context->shape_updated &&
        std::strcmp(column.column_name, context->layer->spatial_column) == 0)
      column.vlm_type = VL_SHAPE_TYPE;
    names.push_back(column.column_name);
  }
  if (int32_t status = db_insert_use_edit_cache(stream, registration->reg_id, DB_EDIT_ADDS);
      status != 0) {
    return status;
  }
  const auto count = static_cast<int16_t>(columns.size());
  if (int32_t status = DB_stream_init_insert_table(stream, context->table, &copy, filter->state_id,
                                                   count, names.data(), nullptr);
      status != 0) {
    return status;
  }
  return DB_stream_init_array_insert(stream, count, columns.data(), kBuffered);
}

// Where each table column's value comes from: an update column of its name,
// else (as -1 - position) the fetched column of its name.
void map_sources(DB_STATE_UPDATE *context)
{
  const size_t count = context->table_columns.size();
  context->copy_values.assign(count, nullptr);
  context->copy_indicators.assign(count, 0);
  context->copy_sources.assign(count, 0);
  context->lob_values.assign(count, VL_BLOB_INFO{});
  context->lob_bytes.assign(count, {});
  for (size_t i = 0; i < count; ++i) {
    const char *name = context->table_columns[i].column_name;
    int32_t source = 0;
    for (int16_t k = 0; k < context->compared_count && source == 0; ++k) {
      if (std::strcmp(context->update_columns[k].column_name, name) == 0)
        source = k + 1;
    }
    for (size_t k = 0; k < context->select_list.size() && source == 0; ++k) {
      if (context->select_list[k] == name)
        source = -1 - static_cast<int32_t>(k);
    }
    context->copy_sources[i] = source > 0 ? source - 1 : source;
  }
}

// The deletes insert on a stream of its own, through the edit cache's
// deletes statement.
int32_t prepare_deletes_insert(DB_STREAM *stream, const VL_REGINFO *registration,
                               DB_STATE_UPDATE *context)
{
  if (DB_stream_init(&context->deletes, stream->instance, stream->default_owner, stream->tag,
                     stream->spec) != 0) {
    return -12;
  }
  DB_STREAM *deletes = context->deletes;
  if (int32_t status = db_insert_use_edit_cache(deletes, registration->reg_id, DB_EDIT_DELETES);
      status != 0) {
    return status;
  }
  VL_COLUMN_DEF *columns = context->deletes_columns;
  for (int32_t i = 0; i < 3; ++i) {
    std::strcpy(columns[i].column_name, kDeletesColumns[i]);
    columns[i].vlm_type = VL_INT32_TYPE;
    columns[i].size = sizeof(int32_t);
  }
  const VL_REGINFO unregistered{};
  int32_t status = DB_stream_init_insert_table(deletes, context->deletes_table, &unregistered, 0, 3,
                                               kDeletesColumns, nullptr);
  if (status == 0)
    status = DB_stream_init_array_insert(deletes, 3, columns, kBuffered);
  if (status != 0)
    db_stream_set_xerr(stream, deletes->error);
  return status;
}

int32_t prepare_copies(DB_STREAM *stream, const VL_REGINFO *registration, const StateFilter *filter,
                       DB_STATE_UPDATE *context)
{
  try {
    map_sources(context);
    if (int32_t status = prepare_adds_insert(stream, registration, filter, context); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (int32_t status = prepare_deletes_insert(stream, registration, context); status != 0)
    return status;
  context->copy_prepared = 1;
  return 0;
}

// The whole of the fetched large value of list A's column at `position`.
int32_t read_lob(DB_STATE_UPDATE *context, int32_t position, size_t column)
{
  std::vector<unsigned char> &bytes = context->lob_bytes[column];
  bytes.clear();
  for (int32_t length = DB_LONG_PIECE_SIZE; length == DB_LONG_PIECE_SIZE;) {
    const size_t at = bytes.size();
    try {
      bytes.resize(at + DB_LONG_PIECE_SIZE);
    } catch (const std::bad_alloc &) {
      return -12;
    }
    if (int32_t status = DB_stream_get_blob_segment(context->select, static_cast<int16_t>(position),
                                                    DB_LONG_PIECE_SIZE, &length, bytes.data() + at);
        status != 0) {
      return status;
    }
    bytes.resize(at + static_cast<size_t>(length));
  }
  VL_BLOB_INFO &value = context->lob_values[column];
  value.blob_length = static_cast<int32_t>(bytes.size());
  value.blob_buffer = bytes.data();
  context->copy_values[column] = &value;
  return 0;
}

// The values of the copy: the caller's for updated columns, else the
// fetched ones.
int32_t gather_row(const int16_t *indicators, void *const *values, DB_STATE_UPDATE *context)
{
  Row_Pointers &fetched = context->fetch_row;
  for (size_t i = 0; i < context->copy_sources.size(); ++i) {
    const int32_t source = context->copy_sources[i];
    if (source >= 0) {
      context->copy_values[i] = values[source];
      context->copy_indicators[i] = indicators[source];
      continue;
    }
    const int32_t position = -1 - source;
    context->copy_values[i] = fetched.values[position];
    context->copy_indicators[i] = fetched.indicators[position];
    if (db_is_lob_column_type(fetched.columns[position].vlm_type) &&
        fetched.indicators[position] == VL_IND_VALUE) {
      if (int32_t status = read_lob(context, position, i); status != 0)
        return status;
    }
  }
  return 0;
}

// The XML handle's columns pointed at the copy's values for the insert: a
// document the caller gives a copied row is a new one under a new id (the
// version it replaces keeps its own); a column the update leaves is copied
// as its document id. The handle's own positions come back at the end.
class CopyDocuments
{
public:
  explicit CopyDocuments(DB_STREAM *stream) : handle_(stream->xml_handle) {}
  ~CopyDocuments()
  {
    for (size_t x = 0; handle_ && x < kept_.size(); ++x)
      handle_->columns[x].stream_index = kept_[x];
  }
  CopyDocuments(const CopyDocuments &) = delete;
  CopyDocuments &operator=(const CopyDocuments &) = delete;

  int32_t prepare(DB_INSTANCE *instance, DB_STATE_UPDATE *context)
  {
    if (!handle_)
      return 0;
    for (XmlDocColumn &column : handle_->columns) {
      kept_.push_back(column.stream_index);
      column.stream_index = -1;
      for (size_t i = 0; i < context->copy_sources.size(); ++i) {
        if (context->copy_sources[i] < 0 || context->table_columns[i].vlm_type != VL_XML_TYPE ||
            std::strcmp(column.name, context->table_columns[i].column_name) != 0)
          continue;
        column.stream_index = static_cast<int32_t>(i);
        if (context->copy_indicators[i] == VL_IND_NULL || !context->copy_values[i])
          continue;
        const int32_t id = db_table_get_xml_id_range(instance, column.xml_column_id,
                                                     &context->table_columns[i], 1);
        if (id < 0)
          return id;
        static_cast<VL_XMLDOC *>(context->copy_values[i])->doc_id = id;
      }
    }
    return 0;
  }

private:
  XmlDocHandle *handle_;
  std::vector<int32_t> kept_;
};

} // namespace

int32_t db_state_update_copy_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                 const StateFilter *filter, const int16_t *indicators,
                                 void *const *values, VL_LOG log, DB_STATE_UPDATE *context,
                                 int32_t row_id, int32_t fetched_state_id)
{
  if (!context->copy_prepared) {
    if (int32_t status = prepare_copies(stream, registration, filter, context); status != 0)
      return status;
  }
  if (int32_t status = gather_row(indicators, values, context); status != 0) {
    db_stream_set_xerr(stream, context->select->error);
    return status;
  }
  {
    CopyDocuments documents(stream);
    if (int32_t status = documents.prepare(stream->instance, context); status != 0)
      return status;
    if (int32_t status = DB_stream_execute_insert_table(
            stream, context->copy_indicators.data(), context->copy_values.data(), kBuffered, log);
        status != 0) {
      return status;
    }
  }
  context->deleted_row_id = row_id;
  context->deleted_state_id = fetched_state_id;
  context->deleted_at = filter->state_id;
  const int16_t present[] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE};
  void *const row[] = {&context->deleted_row_id, &context->deleted_state_id, &context->deleted_at};
  if (int32_t status = DB_stream_execute_insert_table(context->deletes, present, row, kBuffered, 0);
      status != 0) {
    db_stream_set_xerr(stream, context->deletes->error);
    return status;
  }
  return 0;
}

int32_t db_state_update_flush_copies(DB_STREAM *stream, DB_STATE_UPDATE *context)
{
  if (!context->copy_prepared)
    return 0;
  if (int32_t status = db_execute_all_buffers(stream); status != 0) {
    db_state_update_discard_copies(stream, context);
    return status;
  }
  if (int32_t status = db_execute_all_buffers(context->deletes); status != 0) {
    db_stream_set_xerr(stream, context->deletes->error);
    return status;
  }
  return 0;
}

void db_state_update_discard_copies(DB_STREAM *stream, DB_STATE_UPDATE *context)
{
  if (!context->copy_prepared)
    return;
  db_drop_buffered_rows(stream);
  db_drop_buffered_rows(context->deletes);
}
