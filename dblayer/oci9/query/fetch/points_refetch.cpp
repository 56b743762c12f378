// The full value of a binary row longer than its slice, read again by its
// ROWID through a statement kept per layer in the connection's points-only
// cursors (the stream's own when they are all taken).
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/fetch/stored_value.h"

namespace
{

int32_t refetch_failure(DB_STREAM *stream, DB_SDA *statement, const char *message)
{
  DB_POINTS_REFETCH &r = stream->feature_fetch->refetch;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  if (r.cache_slot >= 0)
    stream->instance->cursor_cache.points_only[r.cache_slot].active = 0;
  else
    r.own_prepared = 0;
  return -51;
}

// The statement of the layer's re-fetch, prepared when new.
int32_t refetch_statement(DB_STREAM *stream, DB_SDA **statement)
{
  DB_POINTS_REFETCH &r = stream->feature_fetch->refetch;
  CursorCache &cache = stream->instance->cursor_cache;
  const int32_t layer_id = stream->layer->layer_id;
  int32_t slot = -1;
  bool prepared = false;
  if (db_cache_ptsonly_scan_by_id(stream, layer_id, &slot) == 0) {
    prepared = true;
  } else if (slot < 0 && db_cache_ptsonly_add_by_id(stream, layer_id, &slot) != 0) {
    slot = -1;
  }
  r.cache_slot = slot;
  if (slot < 0)
    prepared = r.own_prepared != 0;
  *statement = slot >= 0 ? &cache.points_only[slot].statement : &stream->points_only;
  if (prepared)
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, layer_id, table);
  const std::string sql =
      std::string("SELECT points from ") + table + " WHERE ROWID = :fid_rowid";
  db_sda_free(*statement);
  db_sda_init(stream->instance, *statement);
  (*statement)->binds_requested = 1;
  (*statement)->defines_requested = 1;
  if (int32_t status = db_stream_prepare_stmt(stream, *statement, sql.c_str()); status != 0) {
    db_sda_free(*statement);
    db_sda_init(stream->instance, *statement);
    return status;
  }
  if (slot >= 0)
    cache.points_only[slot].active = 1;
  else
    r.own_prepared = 1;
  return 0;
}

} // namespace

int32_t db_fetch_points_only(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  DB_POINTS_REFETCH &r = f.refetch;
  int32_t length = 0;
  if (int32_t status = db_compressed_value_length(
          &f.points[static_cast<size_t>(row) * f.slice_size], f.slice_size, &length);
      status != 0) {
    return status;
  }
  DB_SDA *statement = nullptr;
  if (int32_t status = refetch_statement(stream, &statement); status != 0)
    return status;
  std::vector<uint8_t> *buffer = &r.buffer;
  try {
    if (f.search) {
      r.cached.emplace_back(f.fids[row], std::vector<uint8_t>());
      buffer = &r.cached.back().second;
    }
    buffer->resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc &) {
    return -12;
  }
  std::memcpy(r.rowid, &f.rowids[static_cast<size_t>(row) * DB_FETCH_ROWID_SIZE],
              DB_FETCH_ROWID_SIZE);
  r.rowid[DB_FETCH_ROWID_SIZE] = '\0';
  if (db_sda_define_by_pos(statement, 1, buffer->data(), length, SQLT_LBI, &r.indicator, nullptr,
                           &r.code) != 0 ||
      db_sda_bind_by_name(statement, ":fid_rowid", r.rowid, DB_FETCH_ROWID_SIZE, SQLT_CHR,
                          nullptr, nullptr) != 0) {
    return refetch_failure(stream, statement, "db_fetch_points_only OCI Define Error (%d).\n");
  }
  if (db_sda_execute_and_fetch(statement, 1) != 0) {
    return refetch_failure(stream, statement,
                           "db_fetch_points_only OCI Execute/Fetch Error (%d)\n");
  }
  if (r.cache_slot >= 0) {
    PointsOnlyCursor &cursor = stream->instance->cursor_cache.points_only[r.cache_slot];
    db_cache_check_max_cursors_by_sda(stream->instance, &cursor.statement, &cursor.hits,
                                      &cursor.active);
  }
  return db_store_compressed_value(stream, buffer->data(), length);
}
