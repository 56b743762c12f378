// The update of one row by its row id (or, in a layer table without a
// row-id column, by its feature id): the business row, its feature and its
// XML documents, then the row's log entry and row lock.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "query/stream_auto_log.h"
#include "rows/feature_lookups/feature_lookups.h"
#include "rows/row_updates/row_writes.h"
#include "rows/values/auto_log_ids.h"
#include "rows/values/row_values.h"
#include "versions/row_locks.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"
#include "xml/xml_doc_handle.h"

namespace
{

constexpr int32_t kNoRowsUpdated = -1005;

int32_t last_shape_column(const DB_ROW_VALUES &values)
{
  int32_t shape = -1;
  for (int32_t k = 0; k < values.column_count; ++k) {
    if (values.columns[k].vlm_type == VL_SHAPE_TYPE)
      shape = k;
  }
  return shape;
}

// The integer of the last update column: the row id or the feature id.
int32_t last_value(const DB_STREAM *stream)
{
  const DB_ROW_VALUES &values = stream->row_values;
  const int32_t k = values.column_count - 1;
  if (values.columns[k].vlm_type == VL_INT16_TYPE)
    return *static_cast<const int16_t *>(values.slots[k]);
  return *static_cast<const int32_t *>(values.slots[k]);
}

// The look-up of the row's feature and documents reads the stream's XML
// handle: it names the update's XML columns.
void fill_xml_handle(DB_STREAM *stream)
{
  const DB_STREAM_UPDATE &update = stream->update;
  if (stream->xml_handle && stream->xml_handle->reads)
    db_stream_free_xml_handle(stream); // a query's, not the update's
  if (update.xml_count == 0 || stream->xml_handle)
    return;
  auto handle = std::make_unique<XmlDocHandle>();
  for (int32_t x = 0; x < update.xml_count; ++x) {
    XmlDocColumn column{};
    std::snprintf(column.name, sizeof column.name, "%s", update.xml_columns[x].column);
    column.xml_column_id = update.xml_columns[x].xml_column_id;
    column.stream_index = update.xml_columns[x].column_index;
    handle->columns.push_back(column);
  }
  stream->xml_handle = handle.release();
}

class RowUpdate
{
public:
  RowUpdate(DB_STREAM *stream, const int16_t *indicators, int32_t row_id_flag,
            const char *row_id_column)
      : stream_(stream), indicators_(indicators), row_id_flag_(row_id_flag),
        row_id_column_(row_id_column)
  {
  }

  int32_t run()
  {
    const DB_ROW_VALUES &values = stream_->row_values;
    const int32_t shape = values.shape_column;
    const bool sdo = stream_->layer && (stream_->layer->eflags & DB_LAYER_STORAGE_SDO);
    if (shape < 0 || indicators_[shape] == VL_IND_NULL || sdo)
      return business_row();
    if (!row_id_flag_) {
      feature_id_ = last_value(stream_);
      stream_->row_values.feature_id = feature_id_;
      return S_update_one_feature_row(stream_, stream_->spatial_column, feature_id_);
    }
    if (int32_t status = look_up(); status != 0)
      return status;
    int32_t status = 0;
    if (feature_id_ == 0) {
      status = S_update_row_new_feature(stream_, row_id_column_, &feature_id_);
    } else {
      stream_->row_values.feature_id = feature_id_;
      status = S_update_one_feature_row(stream_, row_id_column_, feature_id_);
    }
    return status != 0 ? status : documents();
  }

  int32_t feature_id() const
  {
    return feature_id_;
  }

private:
  int32_t business_row()
  {
    if (stream_->update.xml_count == 0)
      return S_update_row_attributes(stream_, row_id_column_);
    if (int32_t status = look_up(); status != 0)
      return status;
    if (int32_t status = documents(); status != 0)
      return status;
    if (feature_id_ < 1)
      return 0;
    return S_update_row_attributes(stream_, row_id_column_);
  }

  // A row that does not exist was not updated.
  int32_t look_up()
  {
    fill_xml_handle(stream_);
    doc_ids_.assign(static_cast<size_t>(stream_->update.xml_count), 0);
    const int32_t row_id = last_value(stream_);
    const int32_t status =
        S_get_fid_xml_by_rowid(stream_, row_id_column_, &row_id, &feature_id_, doc_ids_.data());
    return status == -22 ? kNoRowsUpdated : status;
  }

  int32_t documents()
  {
    for (int32_t x = 0; x < stream_->update.xml_count; ++x) {
      const int32_t doc_id = doc_ids_[static_cast<size_t>(x)];
      const int32_t status =
          doc_id < 1 ? S_update_row_new_xml(stream_, row_id_column_, indicators_)
                     : S_update_one_row_xml(stream_, row_id_column_, indicators_, x, doc_id);
      if (status != 0)
        return status;
    }
    return 0;
  }

  DB_STREAM *stream_;
  const int16_t *indicators_;
  int32_t row_id_flag_;
  const char *row_id_column_;
  int32_t feature_id_ = 0;
  std::vector<int32_t> doc_ids_;
};

int32_t lock_row(DB_STREAM *stream, int32_t row_id)
{
  const DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (row_id <= 0 || !locks.on || !locks.initialised)
    return 0;
  int32_t conflicts = 0;
  if (locks.actions & DB_ROW_LOCK_ADD)
    return DB_row_lock_add(stream, 1, &row_id, -1, nullptr, &conflicts);
  if (locks.actions & DB_ROW_LOCK_REMOVE)
    return DB_row_lock_remove_by_ids(stream, 1, &row_id, -1, nullptr, &conflicts);
  return 0;
}

int32_t update_row(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                   int32_t row_id_flag, const char *row_id_column)
{
  stream->row_values.shape_column = static_cast<int16_t>(last_shape_column(stream->row_values));
  if (int32_t status = S_copy_row_data(stream, indicators, values, 0); status != 0)
    return status;
  RowUpdate row(stream, indicators, row_id_flag, row_id_column);
  const int32_t status = row.run();
  // The where text named the first row only.
  std::free(stream->update_where);
  stream->update_where = nullptr;
  if (status != 0)
    return status;
  const int32_t row_id = row_id_flag ? last_value(stream) : 0;
  const int32_t feature_id = row.feature_id();
  if (stream->auto_log.on) {
    if (int32_t logged = db_stream_auto_log_ids(stream, &feature_id, feature_id > 0 ? 1 : 0,
                                                &row_id, row_id > 0 ? 1 : 0);
        logged != 0) {
      return logged;
    }
  }
  return lock_row(stream, row_id);
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_execute_update_row(DB_STREAM *stream, const int16_t *indicators,
                                                      void *const *values, int32_t row_id_flag,
                                                      const char *row_id_column, VL_LOG descriptor)
{
  DB_stream_clear_xerr(stream);
  if (!stream->row_values.columns || stream->row_values.column_count < 1 || !row_id_column)
    return -65;
  if (descriptor > 0 && !stream->auto_log.on) {
    if (int32_t status = DB_stream_set_auto_log(stream, descriptor); status != 0)
      return status;
  }
  try {
    return update_row(stream, indicators, values, row_id_flag, row_id_column);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
