// Features buffered for array inserts: each row's values and bytes kept in
// the stream's batch, the batch written with one execution of the feature
// INSERT (shape bytes as a LONG RAW array, or through the locators the
// INSERT returns), then its grid index rows and extent, under the worker's
// automatic lock of the batch envelope.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/buffered_rows.h"
#include "core/stream/stream.h"
#include "layers/auto_lock.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/writes/feature_batch.h"
#include "layers/writes/feature_locators.h"
#include "layers/writes/feature_table_writes.h"
#include "layers/writes/feature_values.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr const char *kAllocate = "db_allocate_feature_array";
constexpr const char *kExecute = "db_execute_features";

// Binds one column of the batch rows: element i at rows[i] + offset.
int32_t bind_rows(DB_SDA *statement, DB_FEATURE_BATCH &b, const char *name, void *first,
                  int32_t size, uint16_t type, int16_t *indicators, uint16_t *lengths)
{
  b.bound_rows = static_cast<uint32_t>(b.capacity);
  return db_sda_bind_array_by_name(statement, name, first, size, type, indicators, lengths,
                                   b.bound_rows, &b.bound_rows, sizeof(DB_FEATURE_ROW), nullptr);
}

int32_t bind_batch(DB_STREAM *stream, DB_SDA *statement, DB_FEATURE_BATCH &b)
{
  DB_FEATURE_ROW &r = b.rows[0];
  struct Bind {
    const char *name;
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicators;
  };
  const Bind binds[] = {
      {":fid", &r.fid, sizeof r.fid, SQLT_INT, nullptr},
      {":numofpts", &r.numofpts, sizeof r.numofpts, SQLT_INT, nullptr},
      {":entity", &r.entity, sizeof r.entity, SQLT_INT, nullptr},
      {":eminx", &r.eminx, sizeof(double), SQLT_FLT, nullptr},
      {":eminy", &r.eminy, sizeof(double), SQLT_FLT, nullptr},
      {":emaxx", &r.emaxx, sizeof(double), SQLT_FLT, nullptr},
      {":emaxy", &r.emaxy, sizeof(double), SQLT_FLT, nullptr},
      {":eminz", &r.eminz, sizeof(double), SQLT_FLT, nullptr},
      {":emaxz", &r.emaxz, sizeof(double), SQLT_FLT, nullptr},
      {":min_measure", &r.min_measure, sizeof(double), SQLT_FLT, b.measure_indicators.data()},
      {":max_measure", &r.max_measure, sizeof(double), SQLT_FLT, b.measure_indicators.data()},
      {":area", &r.area, sizeof(double), SQLT_FLT, nullptr},
      {":len", &r.len, sizeof(double), SQLT_FLT, nullptr},
  };
  for (const Bind &bind : binds) {
    if (bind_rows(statement, b, bind.name, bind.value, bind.size, bind.type, bind.indicators,
                  nullptr) != 0) {
      return db_feature_statement_failure(stream, statement, kAllocate, "Bind Error");
    }
  }
  if ((stream->layer->eflags & DB_LAYER_ANNOTATION) &&
      bind_rows(statement, b, ":anno_text", r.anno_text, DB_ANNO_TEXT_BIND_SIZE - 1, SQLT_CHR,
                b.anno_indicators.data(), b.anno_lengths.data()) != 0) {
    return db_feature_statement_failure(stream, statement, kAllocate, "Bind Error");
  }
  if (db_feature_locator_kind(b.kind)) {
    if (int32_t status = S_LOB_bind_returning_rowids(stream, statement); status != 0)
      return status;
  }
  return 0;
}

bool batch_empty_envelope(const DB_FEATURE_BATCH &b)
{
  return b.envelope[0] > b.envelope[2];
}

// The worker's automatic lock of the batch envelope: mode 1 takes it, 0
// drops it. Nothing for streams without automatic locks or a batch
// without points.
int32_t auto_lock(DB_STREAM *stream, const DB_FEATURE_BATCH &b, int32_t mode)
{
  const DB_AUTO_LOCK_FUNC lock = db_auto_lock_func();
  if (!lock || stream->inserts.layer_auto_lock_off ||
      (stream->layer->eflags & DB_LAYER_LOAD_ONLY) || batch_empty_envelope(b)) {
    return 0;
  }
  const int32_t status = lock(stream->instance->init.server_context, stream->layer->layer_id,
                              b.envelope[0], b.envelope[1], b.envelope[2], b.envelope[3], mode);
  if (status != 0)
    db_copy_dberrno_to_stream(stream->instance, stream);
  return status;
}

void reset_batch(DB_FEATURE_BATCH &b)
{
  b.count = 0;
  b.points_used = 0;
  b.oversized = {};
  b.envelope[0] = b.envelope[1] = INT64_MAX;
  b.envelope[2] = b.envelope[3] = INT64_MIN;
}

DB_FEATURE_BYTES row_bytes(const DB_FEATURE_BATCH &b, int32_t i)
{
  if (b.oversized.data)
    return b.oversized;
  return {b.points.data() + b.offsets[i], b.lengths[i]};
}

// Binary layers: the rows' bytes as one LONG RAW array (slots of the
// longest value), or the oversized row alone.
int32_t bind_binary_points(DB_STREAM *stream, DB_SDA *statement, DB_FEATURE_BATCH &b)
{
  if (b.oversized.data)
    return db_bind_feature_points(stream, statement, b.oversized, kExecute);
  const int32_t slot =
      std::max(1, *std::max_element(b.lengths.begin(), b.lengths.begin() + b.count));
  b.slots.resize(static_cast<size_t>(slot) * static_cast<size_t>(b.count));
  b.slot_lengths.resize(static_cast<size_t>(b.count));
  for (int32_t i = 0; i < b.count; ++i) {
    if (b.lengths[i] > 0)
      std::memcpy(&b.slots[static_cast<size_t>(i) * slot], &b.points[b.offsets[i]], b.lengths[i]);
    b.slot_lengths[i] = static_cast<uint16_t>(b.lengths[i]);
  }
  if (db_sda_bind_by_name(statement, ":points", b.slots.data(), slot, SQLT_LBI, nullptr,
                          b.slot_lengths.data()) != 0) {
    return db_feature_statement_failure(stream, statement, kExecute, "Bind Error");
  }
  return 0;
}

// The feature rows of the batch, with their shape bytes.
int32_t write_rows(DB_STREAM *stream, DB_SDA *statement, DB_FEATURE_BATCH &b)
{
  if (b.kind == DB_LAYER_STORAGE_BINARY) {
    if (int32_t status = bind_binary_points(stream, statement, b); status != 0)
      return status;
  } else {
    statement->returned.rows_expected = b.count;
  }
  if (db_sda_execute_stmt(statement, b.count, DB_EXEC_DEFAULT) != 0)
    return db_feature_statement_failure(stream, statement, kExecute, "Execute Error");
  if (!db_feature_locator_kind(b.kind))
    return 0;
  std::vector<int32_t> fids(static_cast<size_t>(b.count));
  std::vector<DB_FEATURE_BYTES> bytes(static_cast<size_t>(b.count));
  for (int32_t i = 0; i < b.count; ++i) {
    fids[i] = b.rows[i].fid;
    bytes[i] = row_bytes(b, i);
  }
  return db_feature_write_locators(stream, statement, fids.data(), bytes.data(), b.count,
                                   "S_execute_LOB_features");
}

// The grid index rows of the written batch.
int32_t write_grid_rows(DB_STREAM *stream, const DB_FEATURE_BATCH &b)
{
  if (!db_feature_grid_maintained(stream->layer))
    return 0;
  for (int32_t i = 0; i < b.count; ++i) {
    if (!b.has_points[i])
      continue;
    if (int32_t status = db_gen_feature_spix_records(stream, b.rows[i].fid, b.envelopes[i].data());
        status != 0) {
      return status;
    }
  }
  return db_execute_insert_spix(stream);
}

// A batch that could not be written goes with the rows buffered with it:
// its feature ids never reach a stored row. The ids are logged.
void discard_batch(DB_STREAM *stream, DB_FEATURE_BATCH &b, bool rollback)
{
  if (rollback)
    DB_trans_user_rollback(stream->instance);
  VLS_print_vlmerr(stream->instance->log, 0,
                   "db_execute_features: %d buffered features not written (fids %d to %d)\n",
                   b.count, b.rows[0].fid, b.rows[b.count - 1].fid);
  reset_batch(b);
  stream->spix.row_count = 0;
  db_drop_buffered_rows(stream);
}

// Appends the current shape as a row with a new feature id. A refused row
// leaves the batch unchanged.
int32_t append_row(DB_STREAM *stream, DB_FEATURE_BATCH &b, VL_SHAPE *shape,
                   const DB_FEATURE_BYTES &bytes, bool oversized, int32_t *feature_id)
{
  const int32_t i = b.count;
  DB_FEATURE_ROW &row = b.rows[i];
  if (int32_t status = db_feature_row_fill(stream->layer, shape, &row, &b.ranges[i]);
      status != 0) {
    return status;
  }
  const int32_t fid = db_layer_get_fid_range(stream, 1);
  if (fid < 0) {
    if (fid == -51)
      db_copy_dberrno_to_stream(stream->instance, stream);
    return fid;
  }
  row.fid = fid;
  shape->geometry.reserved[1] = static_cast<uint32_t>(fid);
  *feature_id = fid;
  b.measure_indicators[i] = row.measure_indicator;
  b.anno_indicators[i] = row.anno_indicator;
  b.anno_lengths[i] = row.anno_length;
  if (oversized) {
    b.oversized = bytes;
  } else {
    b.offsets[i] = b.points_used;
    b.lengths[i] = bytes.length;
    if (bytes.length > 0)
      std::memcpy(&b.points[b.points_used], bytes.data, bytes.length);
    b.points_used += bytes.length;
  }
  const GkSysEnvelope &e = shape->geometry.envelope;
  b.has_points[i] = shape->geometry.numPoints > 0;
  if (b.has_points[i]) {
    b.envelopes[i] = {e.minx, e.miny, e.maxx, e.maxy};
    b.envelope[0] = std::min(b.envelope[0], e.minx);
    b.envelope[1] = std::min(b.envelope[1], e.miny);
    b.envelope[2] = std::max(b.envelope[2], e.maxx);
    b.envelope[3] = std::max(b.envelope[3], e.maxy);
  }
  ++b.count;
  ++b.total;
  return 0;
}

} // namespace

int32_t db_allocate_insert_feature_array(DB_STREAM *stream)
{
  DB_SDA *statement = nullptr;
  if (int32_t status = db_feature_insert_statement(stream, &statement); status != 0)
    return status;
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status;
  DB_FEATURE_WRITE &w = stream->feature_write;
  if (!w.batch) {
    w.batch = new (std::nothrow) DB_FEATURE_BATCH;
    if (!w.batch)
      return -12;
  }
  DB_FEATURE_BATCH &b = *w.batch;
  b.kind = kind;
  b.capacity = std::clamp(stream->spec.max_array_size, 1, DB_MAX_ARRAY_SIZE);
  b.total = 0;
  const auto n = static_cast<size_t>(b.capacity);
  try {
    b.rows.assign(n, DB_FEATURE_ROW{});
    b.measure_indicators.assign(n, -1);
    b.anno_indicators.assign(n, -1);
    b.anno_lengths.assign(n, 0);
    b.ranges.assign(n, DB_FEATURE_RANGES{});
    b.envelopes.assign(n, {});
    b.has_points.assign(n, 0);
    b.offsets.assign(n, 0);
    b.lengths.assign(n, 0);
    b.points.assign(static_cast<size_t>(std::max(stream->spec.shape_point_bytes, 0)), 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  reset_batch(b);
  if (int32_t status = bind_batch(stream, statement, b); status != 0)
    return status;
  if (db_feature_grid_maintained(stream->layer)) {
    if (int32_t status = db_bind_insert_update_spix(stream); status != 0) {
      db_sda_free(statement);
      return status;
    }
  }
  w.active = 1;
  return 0;
}

int32_t db_buffer_feature(DB_STREAM *stream, int32_t *feature_id)
{
  *feature_id = 0;
  DB_FEATURE_BATCH *batch = stream->feature_write.batch;
  VL_SHAPE *shape = stream->sdo.current_shape;
  if (!batch || !shape)
    return -66;
  DB_FEATURE_BATCH &b = *batch;
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status;
  DB_FEATURE_BYTES bytes;
  if (int32_t status = db_feature_bytes(stream, kind, shape, "S_copy_feature_to_buffer", &bytes);
      status != 0) {
    return status;
  }
  const int32_t points_size = static_cast<int32_t>(b.points.size());
  const bool too_long_for_array =
      kind == DB_LAYER_STORAGE_BINARY && bytes.length > DB_BATCH_ARRAY_VALUE_MAX;
  const bool fits = bytes.length <= points_size - b.points_used && !too_long_for_array;
  if (!fits && b.count > 0) {
    if (int32_t status = db_execute_features(stream); status != 0)
      return status;
  }
  const bool oversized = bytes.length > points_size || too_long_for_array;
  if (int32_t status = append_row(stream, b, shape, bytes, oversized, feature_id); status != 0)
    return status;
  if (oversized || b.count >= b.capacity) {
    if (int32_t status = db_execute_features(stream); status != 0) {
      *feature_id = 0;
      return status;
    }
  }
  return 0;
}

int32_t db_execute_features(DB_STREAM *stream)
{
  DB_FEATURE_BATCH *batch = stream->feature_write.batch;
  if (!batch || batch->count == 0)
    return 0;
  DB_FEATURE_BATCH &b = *batch;
  DB_SDA *statement = nullptr;
  if (int32_t status = db_feature_insert_statement(stream, &statement); status != 0)
    return status;
  if (int32_t status = auto_lock(stream, b, 1); status != 0) {
    discard_batch(stream, b, false);
    return status;
  }
  int32_t status = write_rows(stream, statement, b);
  if (status == 0)
    status = write_grid_rows(stream, b);
  if (status != 0) {
    auto_lock(stream, b, 0);
    discard_batch(stream, b, true);
    return status;
  }
  for (int32_t i = 0; i < b.count; ++i) {
    const DB_FEATURE_ROW &r = b.rows[i];
    db_layer_update_extent(stream, r.eminx, r.eminy, r.emaxx, r.emaxy, b.ranges[i]);
  }
  status = auto_lock(stream, b, 0);
  reset_batch(b);
  stream->insert_array.executed = 1;
  return status;
}
