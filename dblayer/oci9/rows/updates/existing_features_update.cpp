// The rows of an update by where clause that already have a feature or an
// XML document: selected 100 at a time, their features and documents
// updated in place and their business rows updated by ROWID.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/updates/update_paths.h"
#include "rows/updates/update_selection.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_xmldoc.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kFeatureTableKinds =
    DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_WKB | DB_LAYER_STORAGE_BLOB;
constexpr const char *kFetchFailure =
    "S_update_existing_features_xml: OCI Execute/Fetch Error (%d).\n";

class ExistingRows
{
public:
  ExistingRows(DB_STREAM *stream, const int16_t *indicators, int32_t shape)
      : stream_(stream), indicators_(indicators), shape_(shape != 0),
        xml_count_(stream->update.xml_count)
  {
  }

  ~ExistingRows()
  {
    db_sda_free(&stream_->attribute2);
    db_sda_free(&stream_->feature);
    db_sda_free(&stream_->update.statement);
  }

  int32_t run()
  {
    db_update_batch_rows_make(rows_, xml_count_);
    const DB_ROW_VALUES &values = stream_->row_values;
    const int32_t shape_column = values.shape_column;
    features_ = shape_ && stream_->layer && !stream_->sdo.on;
    removal_ = shape_ && shape_column >= 0 && indicators_[shape_column] == VL_IND_NULL;
    const bool only_shape = values.column_count == 1 && shape_column == 0 && features_;
    const bool only_xml = values.column_count == 1 && values.columns[0].vlm_type == VL_XML_TYPE;
    business_row_ = !only_shape && !only_xml;
    for (int32_t x = 0; x < xml_count_; ++x) {
      const int32_t k = stream_->update.xml_columns[x].column_index;
      null_xml_flags_.push_back(indicators_[k] == VL_IND_NULL ? 1 : 0);
    }
    if (int32_t status = prepare_selection(); status != 0)
      return status;
    int32_t count = 0;
    if (int32_t status =
            db_update_fetch_batch(stream_, &stream_->attribute2, true, kFetchFailure, &count);
        status != 0) {
      return status;
    }
    if (count == 0)
      return -1005;
    if (int32_t status = S_log_lock_existing_features(stream_); status != 0)
      return status;
    bool first = true;
    while (count > 0) {
      if (int32_t status = take_feature_rowids(count); status != 0)
        return status;
      if (first || count < DB_UPDATE_BATCH || replaced_) {
        if (int32_t status = prepare_batch(count, first); status != 0)
          return status;
        first = false;
        replaced_ = false;
      }
      if (int32_t status = write_batch(count); status != 0)
        return status;
      if (count < DB_UPDATE_BATCH)
        break;
      if (int32_t status = db_update_fetch_batch(stream_, &stream_->attribute2, false,
                                                 "S_update_existing_features_xml: OCI Fetch "
                                                 "Error (%d).\n",
                                                 &count);
          status != 0) {
        return status;
      }
    }
    if (shape_ && !removal_ && stream_->layer && (stream_->layer->eflags & kFeatureTableKinds))
      return db_execute_insert_spix(stream_);
    return 0;
  }

private:
  // Document ids from position 1, the ROWID, then the feature id and, without
  // XML columns, the feature-table ROWID.
  int32_t prepare_selection()
  {
    char *text = nullptr;
    if (int32_t status = S_gen_select_existing_features_stmt(stream_, shape_, &text); status != 0)
      return status;
    DB_SDA *selection = &stream_->attribute2;
    const int32_t defines = 1 + xml_count_ + (shape_ && stream_->layer ? 2 : 0);
    if (int32_t status = db_update_prepare_selection(stream_, selection, text, defines);
        status != 0) {
      return status;
    }
    const char *failure = "S_init_select_existing_features_xml: OCI Define Error (%d).\n";
    int32_t position = 1;
    for (int32_t x = 0; x < xml_count_; ++x) {
      if (db_sda_define_array_by_pos(selection, position++, rows_.doc_ids[x].data(), 4, SQLT_INT,
                                     rows_.doc_indicators[x].data(), nullptr, 4, nullptr) != 0) {
        return db_update_selection_failure(stream_, selection, failure);
      }
    }
    if (db_sda_define_array_by_pos(selection, position++, rows_.rowids.data(), DB_ROWID_SIZE,
                                   SQLT_CHR, nullptr, nullptr, DB_ROWID_SIZE, nullptr) != 0) {
      return db_update_selection_failure(stream_, selection, failure);
    }
    if (!features_)
      return 0;
    if (db_sda_define_array_by_pos(selection, position++, rows_.feature_ids.data(), 4, SQLT_INT,
                                   rows_.feature_indicators.data(), nullptr, 4, nullptr) != 0) {
      return db_update_selection_failure(stream_, selection, failure);
    }
    if (xml_count_ == 0 &&
        db_sda_define_array_by_pos(selection, position, rows_.feature_rowids.data(), DB_ROWID_SIZE,
                                   SQLT_CHR, nullptr, nullptr, DB_ROWID_SIZE, nullptr) != 0) {
      return db_update_selection_failure(stream_, selection, failure);
    }
    return 0;
  }

  // With XML columns the feature-table ROWIDs are not selected with the
  // rows: they are read by the batch's feature ids.
  int32_t take_feature_rowids(int32_t count)
  {
    batch_fids_.clear();
    for (int32_t r = 0; r < count && features_; ++r) {
      if (rows_.feature_indicators[r] != -1)
        batch_fids_.push_back(rows_.feature_ids[r]);
    }
    if (!features_ || xml_count_ == 0 || batch_fids_.empty())
      return 0;
    char *text = nullptr;
    const auto fids = static_cast<int32_t>(batch_fids_.size());
    if (int32_t status = S_gen_select_feature_rowids_stmt(stream_, fids, &text); status != 0)
      return status;
    DB_SDA *selection = &stream_->feature;
    db_sda_free(selection);
    db_sda_init(stream_->instance, selection);
    selection->defines_requested = 1;
    selection->binds_requested = fids;
    int32_t status = db_stream_prepare_stmt(stream_, selection, text);
    std::free(text);
    if (status != 0)
      return status;
    for (int32_t i = 0; i < fids; ++i) {
      const std::string name = ":fid" + std::to_string(i + 1);
      if (db_sda_bind_by_name(selection, name.c_str(), &batch_fids_[static_cast<size_t>(i)], 4,
                              SQLT_INT, nullptr, nullptr) != 0) {
        return db_update_selection_failure(
            stream_, selection, "S_init_select_existing_features_xml: OCI Bind Error (%d).\n");
      }
    }
    if (db_sda_define_array_by_pos(selection, 1, rows_.feature_rowids.data(), DB_ROWID_SIZE,
                                   SQLT_CHR, nullptr, nullptr, DB_ROWID_SIZE, nullptr) != 0) {
      return db_update_selection_failure(stream_, selection,
                                         "S_init_select_feature_rowids: OCI Define Error (%d).\n");
    }
    int32_t fetched = 0;
    return db_update_fetch_batch(stream_, selection, true, kFetchFailure, &fetched);
  }

  int32_t prepare_batch(int32_t count, bool first)
  {
    if (business_row_) {
      if (int32_t status = S_init_update_table_by_rowid(
              stream_, count, rows_.rowids.data(), removal_ && features_,
              null_xml_flags_.empty() ? nullptr : null_xml_flags_.data(), first ? 1 : 0);
          status != 0) {
        return status;
      }
    }
    if (shape_ && !removal_ && features_ && !batch_fids_.empty()) {
      void *shape = stream_->row_values.slots[stream_->row_values.shape_column];
      if (int32_t status = db_init_update_features(stream_, first ? 1 : 0, shape,
                                                   static_cast<int32_t>(batch_fids_.size()),
                                                   rows_.feature_rowids.data(), batch_fids_.data());
          status != 0) {
        return status;
      }
    }
    if (xml_count_ > 0) {
      if (int32_t status = db_init_update_xml(stream_, count, indicators_); status != 0)
        return status;
      return db_xml_insert_init(stream_, 0);
    }
    return 0;
  }

  int32_t write_batch(int32_t count)
  {
    DB_ROW_VALUES &values = stream_->row_values;
    if (shape_ && !removal_ && features_ && !batch_fids_.empty()) {
      if (int32_t status = db_execute_update_features(
              stream_, static_cast<int32_t>(batch_fids_.size()), batch_fids_.data());
          status != 0) {
        return status;
      }
    } else if (shape_ && !removal_ && stream_->sdo.on) {
      stream_->sdo.current_shape = static_cast<VL_SHAPE *>(values.slots[values.shape_column]);
      if (int32_t status = db_sqltype_buffer_feature(stream_); status != 0)
        return status;
    }
    for (int32_t x = 0; x < xml_count_; ++x) {
      if (null_xml_flags_[static_cast<size_t>(x)])
        continue;
      if (int32_t status = db_execute_update_xml(stream_, indicators_, values.slots, x, count,
                                                 rows_.doc_ids[x].data());
          status != 0) {
        return status;
      }
    }
    if (business_row_) {
      const int32_t status = S_execute_update_table(stream_);
      if (status != 0 && status != -1005)
        return status;
    }
    for (int32_t x = 0; x < xml_count_; ++x) {
      if (int32_t status = write_documents(x, count); status != 0)
        return status;
    }
    return 0;
  }

  // A NULL value empties the batch's documents; rows without a document
  // get one with a new id, which their row then names.
  int32_t write_documents(int32_t x, int32_t count)
  {
    DB_ROW_VALUES &values = stream_->row_values;
    if (null_xml_flags_[static_cast<size_t>(x)]) {
      return db_execute_update_xml(stream_, indicators_, values.slots, x, count,
                                   rows_.doc_ids[x].data());
    }
    const DB_UPDATE_XML_COLUMN &column = stream_->update.xml_columns[x];
    auto *document = static_cast<VL_XMLDOC *>(values.slots[column.column_index]);
    std::vector<int32_t> only(static_cast<size_t>(xml_count_), 0);
    only[static_cast<size_t>(x)] = 1;
    for (int32_t r = 0; r < count; ++r) {
      if (rows_.doc_indicators[x][r] != -1)
        continue;
      const char *rowid = rows_.rowids.data() + r * DB_ROWID_SIZE;
      replaced_ = true; // the batch's UPDATE is prepared again next time
      if (int32_t status = S_init_update_table_by_rowid(stream_, 1, rowid, 0, only.data(), 0);
          status != 0) {
        return status;
      }
      const int32_t first_id = db_table_get_xml_id_range(
          stream_->instance, column.xml_column_id, &values.columns[column.column_index], count);
      if (first_id < 0)
        return first_id;
      document->doc_id = first_id;
      int32_t status = db_execute_insert_xml(stream_, indicators_, values.slots, 0);
      if (status == 0)
        status = S_execute_update_table(stream_);
      document->doc_id = 0;
      if (status != 0)
        return status;
    }
    return 0;
  }

  DB_STREAM *stream_;
  const int16_t *indicators_;
  bool shape_;
  int32_t xml_count_;
  bool features_ = false;
  bool removal_ = false;
  bool business_row_ = true;
  bool replaced_ = false;
  std::vector<int32_t> null_xml_flags_;
  std::vector<int32_t> batch_fids_;
  DB_UPDATE_BATCH_ROWS rows_;
};

} // namespace

int32_t S_update_existing_features_xml(DB_STREAM *stream, const int16_t *indicators, int32_t shape)
{
  try {
    ExistingRows rows(stream, indicators, shape);
    return rows.run();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
