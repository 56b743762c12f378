// The LOB values of an update written into the rows it updated: their
// locators selected FOR UPDATE by ROWID, a batch at a time, and the values
// written into them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/lobs/lob_values.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kIndicatorBuffer = 2;

int32_t written_count(const DB_STREAM *stream)
{
  const DB_ANNO_COMPANIONS &c = stream->companions;
  return stream->sdo.on && c.on ? c.extended_count : stream->row_values.column_count;
}

const char *column_name(const DB_STREAM *stream, int32_t k)
{
  const DB_ANNO_COMPANIONS &c = stream->companions;
  if (c.on && c.extended_names && k < c.extended_count)
    return c.extended_names[k];
  return stream->row_values.columns[k].column_name;
}

bool is_cad_column(const DB_STREAM *stream, int32_t k)
{
  return stream->companions.on && k == stream->companions.cad_index && stream->layer &&
         (stream->layer->eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD));
}

// Where the ROWIDs of the updated rows come from: the pre-selection, fetched
// a batch at a time, or the ROWID the UPDATE returned.
struct RowIdSource {
  DB_SDA *preselection = nullptr; // null: the returned ROWID
  bool exhausted = false;
  int32_t fetched = 0; // rows the source handed out so far
};

class LobWriter
{
public:
  LobWriter(DB_STREAM *stream, void *const *values) : stream_(stream), values_(values) {}

  int32_t run()
  {
    for (int32_t k = 0; k < written_count(stream_) && k < stream_->blobs.column_count; ++k) {
      if (db_update_is_lob_oracle_type(stream_->blobs.oracle_types[k]) &&
          stream_->row_values.indicators[k] == 0) {
        columns_.push_back(k);
      }
    }
    if (columns_.empty())
      return 0;
    const int32_t carrier = db_update_preselection_column(stream_);
    DB_BLOB_TRANSFER &blobs = stream_->blobs;
    if (carrier >= 0 && blobs.lobs[carrier].row_statement.stmt) {
      driver_ = &blobs.lobs[carrier];
      source_.preselection = &driver_->row_statement;
      source_.exhausted = source_.preselection->last_status == kNoData;
      source_.fetched = source_.preselection->rows_processed;
    } else {
      driver_ = &blobs.lobs[columns_.back()];
      if (int32_t status = take_returned_row_ids(); status != 0)
        return status;
    }
    int32_t status = write_batches();
    release_selection();
    return status;
  }

private:
  // The ROWID the UPDATE returned, in the driver's row-id slots.
  int32_t take_returned_row_ids()
  {
    const DB_RETURNED_VALUES &returned = stream_->update.statement.returned;
    if (int32_t status = ensure_row_id_slots(1); status != 0)
      return status;
    if (returned.values && returned.rows_held > 0) {
      std::memcpy(db_update_row_id_slots(driver_), returned.values[0], DB_ROWID_SIZE);
      source_.fetched = 1;
    }
    source_.exhausted = true;
    return 0;
  }

  int32_t ensure_row_id_slots(int32_t rows)
  {
    void *&slots = driver_->buffers[DB_UPDATE_ROW_ID_BUFFER];
    if (slots)
      return 0;
    slots = std::calloc(static_cast<size_t>(rows), DB_UPDATE_ROW_ID_SLOT);
    return slots ? 0 : -12;
  }

  int32_t write_batches()
  {
    int32_t done = 0;
    for (;;) {
      int32_t batch = source_.fetched - done;
      if (batch == 0) {
        if (source_.exhausted || !source_.preselection)
          return 0;
        if (int32_t status = fetch_more(); status != 0)
          return status;
        batch = source_.fetched - done;
        if (batch == 0)
          return 0;
      }
      if (int32_t status = write_batch(batch); status != 0)
        return status;
      done += batch;
    }
  }

  int32_t fetch_more()
  {
    DB_SDA *source = source_.preselection;
    const int32_t status = db_sda_fetch(source, driver_->rows);
    if (status == kNoData)
      source_.exhausted = true;
    else if (status != 0)
      return failure(source, "S_update_attr_LOBS::OCI Fetch error (%d).\n", true);
    source_.fetched = source->rows_processed;
    return 0;
  }

  int32_t write_batch(int32_t batch)
  {
    DB_SDA *selection = &driver_->statement;
    if (!driver_->selection_prepared) {
      if (int32_t status = prepare_selection(batch); status != 0)
        return status;
    }
    auto *slots = db_update_row_id_slots(driver_);
    auto *indicators = static_cast<int16_t *>(driver_->buffers[kIndicatorBuffer]);
    for (int32_t r = 0; r < prepared_rows_; ++r) {
      indicators[r] = r < batch ? 0 : -1;
      if (r >= batch) {
        std::memset(slots + r * DB_UPDATE_ROW_ID_SLOT, ' ', DB_ROWID_SIZE);
        slots[r * DB_UPDATE_ROW_ID_SLOT + DB_ROWID_SIZE] = '\0';
      }
    }
    const int32_t status = db_sda_execute_and_fetch(selection, prepared_rows_);
    if (status != 0 && status != kNoData)
      return failure(selection, "S_update_attr_LOBS OCI Error (%d)\n", false);
    const int32_t rows = selection->rows_processed;
    if (rows == 0) {
      VLS_print_vlmerr(stream_->instance->log, 0,
                       "S_update_attr_LOBS::No locators retuned on fetch.\n");
      return -22;
    }
    for (int32_t k : columns_) {
      for (int32_t r = 0; r < rows; ++r) {
        if (int32_t write_status = write_value(k, stream_->blobs.lobs[k].locators[r]);
            write_status != 0) {
          return write_status;
        }
      }
    }
    return 0;
  }

  // "SELECT a,b FROM owner.table WHERE ROWID IN ( :r0, :r1) FOR UPDATE
  // ORDER BY (ROWID)" over the row-id slots, each LOB column's locators
  // defined in column order.
  int32_t prepare_selection(int32_t batch)
  {
    std::string sql;
    try {
      sql = "SELECT ";
      for (int32_t k : columns_)
        sql += std::string(column_name(stream_, k)) + ",";
      sql.pop_back();
      sql += " FROM " + db_update_target_name(stream_) + " WHERE ROWID IN (";
      for (int32_t r = 0; r < batch; ++r)
        sql += " :r" + std::to_string(r) + ",";
      sql.pop_back();
      sql += ") FOR UPDATE ORDER BY (ROWID)";
    } catch (const std::bad_alloc &) {
      return -12;
    }
    if (!db_update_names_are_plain(stream_))
      return -66;
    void *&indicators = driver_->buffers[kIndicatorBuffer];
    std::free(indicators);
    indicators = std::calloc(static_cast<size_t>(batch), sizeof(int16_t));
    if (!indicators || ensure_row_id_slots(batch) != 0)
      return -12;
    DB_SDA *selection = &driver_->statement;
    db_sda_free(selection);
    db_sda_init(stream_->instance, selection);
    selection->binds_requested = batch;
    selection->defines_requested = static_cast<int32_t>(columns_.size()) + 1;
    if (db_sda_prepare_stmt(selection, sql.c_str()) != 0)
      return failure(selection, "S_update_attr_LOBS OCI Error (%d)\n", false);
    auto *slots = db_update_row_id_slots(driver_);
    auto *indicator_array = static_cast<int16_t *>(indicators);
    for (int32_t r = 0; r < batch; ++r) {
      const std::string name = ":r" + std::to_string(r);
      if (db_sda_bind_by_name(selection, name.c_str(), slots + r * DB_UPDATE_ROW_ID_SLOT,
                              DB_ROWID_SIZE, SQLT_CHR, &indicator_array[r], nullptr) != 0) {
        return failure(selection, "S_update_attr_LOBS OCI Error (%d)\n", false);
      }
    }
    int32_t position = 1;
    for (int32_t k : columns_) {
      DB_LOB_TRANSFER &lob = stream_->blobs.lobs[k];
      if (lob.rows < batch) {
        db_LOB_free_bind_arrays(&lob, lob.rows);
        if (int32_t status = db_LOB_alloc_bind_arrays(stream_->instance, &lob, batch);
            status != 0) {
          return status;
        }
      }
      if (db_sda_define_array_by_pos(selection, position++, lob.locators, sizeof(OCILobLocator *),
                                     static_cast<uint16_t>(stream_->blobs.oracle_types[k]), nullptr,
                                     nullptr, sizeof(OCILobLocator *), nullptr) != 0) {
        return failure(selection, "S_update_attr_LOBS OCI Error (%d)\n", false);
      }
    }
    driver_->selection_prepared = 1;
    prepared_rows_ = batch;
    return 0;
  }

  int32_t write_value(int32_t k, OCILobLocator *locator)
  {
    const void *data = nullptr;
    int32_t length = 0;
    int32_t type = VL_BLOB_TYPE;
    if (is_cad_column(stream_, k)) {
      const unsigned char *cad = nullptr;
      if (int32_t status = db_build_cad_value(stream_, &cad, &length); status != 0)
        return status;
      data = cad;
    } else {
      const auto *value = static_cast<const VL_BLOB_INFO *>(values_[k]);
      data = value->blob_buffer;
      length = value->blob_length;
      type = stream_->row_values.columns[k].vlm_type;
    }
    if (length <= 0)
      return 0;
    uint32_t amount = static_cast<uint32_t>(length);
    DB_SDA *selection = &driver_->statement;
    if (db_sda_LOB_write(selection, locator, const_cast<void *>(data),
                         static_cast<uint32_t>(length), 1, &amount, type) != 0) {
      return failure(selection, "S_update_attr_LOBS::OCILobWrite error (%d)\n", false);
    }
    return 0;
  }

  int32_t failure(DB_SDA *statement, const char *format, bool source)
  {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    VLS_print_vlmerr(stream_->instance->log, 0, format, error.code);
    db_stream_err(stream_, error);
    if (source)
      db_sda_free(statement);
    return -51;
  }

  void release_selection()
  {
    db_sda_free(&driver_->statement);
    driver_->selection_prepared = 0;
  }

  DB_STREAM *stream_;
  void *const *values_;
  std::vector<int32_t> columns_;
  DB_LOB_TRANSFER *driver_ = nullptr;
  RowIdSource source_;
  int32_t prepared_rows_ = 0;
};

} // namespace

int32_t S_update_attr_LOBS(DB_STREAM *stream, void *const *values)
{
  try {
    LobWriter writer(stream, values);
    return writer.run();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
