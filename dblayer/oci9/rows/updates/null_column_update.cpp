// The rows of an update by where clause whose spatial column or XML column
// is NULL: each gets a new feature or document, and its row then names it.
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "rows/updates/update_paths.h"
#include "rows/updates/update_selection.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "rows/values/auto_log_ids.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kNoRowsUpdated = -1005;
constexpr int32_t kColumnNotFound = -38;
constexpr const char *kExecuteFailure =
    "S_update_non_existent_features: OCI Execute/Fetch Error (%d).\n";

class NullColumnRows
{
public:
  NullColumnRows(DB_STREAM *stream, const int16_t *indicators, int32_t shape, int32_t xml_column)
      : stream_(stream), indicators_(indicators), shape_(shape != 0), xml_column_(xml_column)
  {
  }

  ~NullColumnRows()
  {
    db_sda_free(&stream_->attribute2);
    db_sda_free(&stream_->update.statement);
  }

  int32_t run()
  {
    db_update_batch_rows_make(rows_, 0);
    int32_t count = 0;
    int32_t pass = 0;
    int32_t status = select(pass, &count);
    if (status == kColumnNotFound) {
      db_sda_free(&stream_->attribute2);
      if (!db_update_join_possible(stream_))
        return kColumnNotFound;
      pass = 1;
      status = select(pass, &count);
    }
    if (status != 0)
      return status;
    if ((status = S_log_lock_non_existent_features(stream_, pass)) != 0)
      return status;
    if (count == 0)
      return kNoRowsUpdated;
    if ((status = prepare_writes()) != 0)
      return status;
    while (count > 0) {
      for (int32_t r = 0; r < count; ++r) {
        if ((status = write_row(r)) != 0)
          return status;
      }
      if (count < DB_UPDATE_BATCH)
        break;
      if ((status = db_update_fetch_batch(stream_, &stream_->attribute2, false,
                                          "S_update_non_existent_features: OCI Fetch Error "
                                          "(%d).\n",
                                          &count)) != 0) {
        return status;
      }
    }
    if (shape_ && (status = db_execute_insert_spix(stream_)) != 0)
      return status;
    if (stream_->auto_log.on && !new_fids_.empty()) {
      const auto n = static_cast<int32_t>(new_fids_.size());
      return db_stream_auto_log_ids(stream_, new_fids_.data(), n, nullptr, 0);
    }
    return 0;
  }

private:
  int32_t select(int32_t pass, int32_t *count)
  {
    char *text = nullptr;
    int32_t status = pass == 0 ? S_gen_select_null_column_stmt(stream_, shape_, xml_column_, &text)
                               : S_gen_select_non_existent_features_stmt(stream_, &text);
    if (status != 0)
      return status;
    DB_SDA *selection = &stream_->attribute2;
    if ((status = db_update_prepare_selection(stream_, selection, text, 1)) != 0)
      return status;
    if (db_sda_define_array_by_pos(selection, 1, rows_.rowids.data(), DB_ROWID_SIZE, SQLT_CHR,
                                   nullptr, nullptr, DB_ROWID_SIZE, nullptr) != 0) {
      return db_update_selection_failure(
          stream_, selection, "S_init_select_non_existent_features_xml: OCI Define Error (%d).\n");
    }
    const int32_t executed = db_sda_execute_and_fetch(selection, DB_UPDATE_BATCH);
    if (executed == kColumnNotFound)
      return kColumnNotFound;
    if (executed != 0 && executed != 1403)
      return db_update_selection_failure(stream_, selection, kExecuteFailure);
    *count = selection->rows_processed;
    return 0;
  }

  // The one-ROWID UPDATE that points the row at its new feature or
  // document, and the feature or document insert.
  int32_t prepare_writes()
  {
    for (int32_t x = 0; x < stream_->update.xml_count; ++x) {
      const int32_t k = stream_->update.xml_columns[x].column_index;
      xml_flags_.push_back(indicators_[k] != VL_IND_NULL ? 1 : 0);
    }
    const int32_t *flags = shape_ || xml_flags_.empty() ? nullptr : xml_flags_.data();
    if (int32_t status = S_init_update_table_by_rowid(stream_, 1, row_id_, 1, flags, 1);
        status != 0) {
      return status;
    }
    if (shape_) {
      if (int32_t status = db_init_insert_feature(stream_); status != 0)
        return status;
      const int32_t k = stream_->row_values.shape_column;
      return db_bind_insert_update_feature(stream_, k, stream_->row_values.slots[k], 1);
    }
    return db_xml_insert_init(stream_, 0);
  }

  int32_t write_row(int32_t r)
  {
    DB_ROW_VALUES &values = stream_->row_values;
    if (shape_) {
      int32_t fid = 0;
      if (int32_t status = db_execute_insert_feature(stream_, &fid); status != 0)
        return status;
      new_fids_.push_back(fid);
      values.feature_id = fid; // what the UPDATE binds for the shape column
    } else {
      for (int32_t x = 0; x < stream_->update.xml_count; ++x) {
        const DB_UPDATE_XML_COLUMN &column = stream_->update.xml_columns[x];
        const int32_t id = db_table_get_xml_id_range(stream_->instance, column.xml_column_id,
                                                     &values.columns[column.column_index], 1);
        if (id < 0)
          return id;
        static_cast<VL_XMLDOC *>(values.slots[column.column_index])->doc_id = id;
      }
      if (int32_t status = db_execute_insert_xml(stream_, indicators_, values.slots, 0);
          status != 0) {
        return status;
      }
    }
    std::memcpy(row_id_, rows_.rowids.data() + r * DB_ROWID_SIZE, DB_ROWID_SIZE);
    const int32_t status = S_execute_update_table(stream_);
    return status == kNoRowsUpdated ? 0 : status;
  }

  DB_STREAM *stream_;
  const int16_t *indicators_;
  bool shape_;
  int32_t xml_column_;
  DB_UPDATE_BATCH_ROWS rows_;
  char row_id_[DB_ROWID_SIZE] = {};
  std::vector<int32_t> xml_flags_;
  std::vector<int32_t> new_fids_;
};

} // namespace

int32_t S_update_non_existent_features(DB_STREAM *stream, const int16_t *indicators, int32_t shape,
                                       int32_t xml_column)
{
  try {
    NullColumnRows rows(stream, indicators, shape, xml_column);
    return rows.run();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t S_update_non_existent_xml(DB_STREAM *stream, const int16_t *indicators)
{
  bool wrote = false;
  for (int32_t x = 0; x < stream->update.xml_count; ++x) {
    const int32_t status = S_update_non_existent_features(stream, indicators, 0, x);
    if (status != 0 && status != kNoRowsUpdated)
      return status;
    wrote = wrote || status == 0;
  }
  return wrote ? 0 : kNoRowsUpdated;
}
