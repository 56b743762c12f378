#include "layers/records/layer_read.h"

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/cache/layers_cache.h"
#include "layers/records/layer_record_copy.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kTableMissing = 942;

// The Oracle error of a failed read, as a status.
int32_t read_failure(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *sda)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  if (error.code == 1403)
    return -20;
  if (error.code == kTableMissing) {
    VLS_print_vlmerr(instance->log, 0, "db_layer_get_info() Execute/Fetch error (%d).\n",
                     error.code);
    return -25;
  }
  VLS_print_vlmerr(instance->log, 0, "db_layer_get_info OCI Execute/Fetch error (%d).\n",
                   error.code);
  if (stream)
    db_stream_err(stream, error);
  dberr(instance, error);
  return -51;
}

// The statement with its defines and binds, fetched.
int32_t fetch_row(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *sda, const char *sql,
                  LayerNameBinds *binds, LayerFetchArrays *arrays)
{
  sda->defines_requested = DB_LAYER_COLUMN_COUNT;
  sda->binds_requested = binds ? db_layer_bind_count(*binds) : 0;
  if (int32_t status = db_stream_prepare_stmt(stream, sda, sql); status != 0)
    return status;
  if (db_layer_fetch_arrays_define(sda, arrays) != 0 ||
      (binds && db_layer_bind_names(sda, binds, -1) != 0)) {
    dberr(instance, db_sda_oci_error(sda));
    return -51;
  }
  const int32_t status = db_sda_execute_and_fetch(sda, 1);
  if ((status != 0 && status != 1403) || sda->rows_processed < 1)
    return read_failure(instance, stream, sda);
  return 0;
}

} // namespace

int32_t db_layer_get_info(DB_INSTANCE *instance, DB_STREAM *stream, const char *sql,
                          VL_LAYERINFO **out, LayerNameBinds *binds, int32_t mode,
                          int32_t into_cache)
{
  LayerFetchSingleRow fetched;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  const int32_t status = fetch_row(instance, stream, &sda, sql, binds, &fetched.arrays);
  db_sda_free(&sda);
  if (status != 0)
    return status;

  if (into_cache) {
    char text[DB_LAYER_COORDSYS_TEXT_SIZE];
    VL_COORDREF coordref{};
    coordref.text = text;
    VL_LAYERINFO row{};
    row.coordref = &coordref;
    db_layer_from_fetch_row(fetched.arrays, 0, &row);
    return db_layer_cache_copy(instance, stream, &row, out, mode);
  }
  VL_LAYERINFO *record = *out;
  if (int32_t made = db_layer_record_ensure_coordref(record); made != 0)
    return made;
  const int32_t privileges = record->privileges;
  db_layer_from_fetch_row(fetched.arrays, 0, record);
  record->privileges = privileges;
  return 0;
}
