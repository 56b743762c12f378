// The one-row binds of a stream's INSERT and the state ids of inserts
// under a state.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "rows/inserts/insert_prepare.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/values/row_values.h"
#include "vlm_row.h"

namespace
{

// Storage kinds whose shapes go to a feature table: the business row binds
// the feature id.
constexpr int32_t kFeatureTableKinds = DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_WKB |
                                       DB_LAYER_STORAGE_SQL_TYPE | DB_LAYER_STORAGE_BLOB;

} // namespace

int32_t db_bind_insert_state_ids(DB_STREAM *stream)
{
  DB_SDA *statement = stream->write_statement;
  if (db_sda_bind_by_name(statement, ":s1", stream->inserts.state_ids, sizeof(int32_t), SQLT_INT,
                          nullptr, nullptr) == 0) {
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "DB_stream_init_insert_table OCI Bind Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  return -51;
}

int32_t db_bind_insert_columns(DB_STREAM *stream)
{
  DB_ROW_VALUES &rv = stream->row_values;
  DB_SDA *statement = stream->write_statement;
  const int32_t *oracle_types = stream->blobs.oracle_types;
  bool returns_rowid = stream->companions.on != 0;
  int32_t shift = 0;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    const VL_COLUMN_DEF &column = rv.columns[k];
    const int32_t oracle_type = oracle_types ? oracle_types[k] : 0;
    if (db_is_lob_column_type(column.vlm_type)) {
      if (oracle_type == DB_ORACLE_CLOB || oracle_type == DB_ORACLE_BLOB)
        returns_rowid = true;
      else if (oracle_type == DB_ORACLE_LONG_RAW)
        shift = 1;
      continue;
    }
    if (column.vlm_type == VL_RASTER_TYPE) {
      if (int32_t status = db_bind_insert_raster(stream); status != 0)
        return status;
    }
    if (column.vlm_type == VL_SHAPE_TYPE && stream->layer_storage_kind != 0) {
      if (stream->layer_storage_kind & kFeatureTableKinds) {
        if (int32_t status = db_bind_insert_update_feature(stream, k, rv.slots[k], 1);
            status != 0) {
          return status;
        }
      } else if (stream->layer_storage_kind == DB_LAYER_STORAGE_SDO) {
        continue; // the geometry constructor's binds belong to the SDO buffers
      }
    }
    const std::string name = ":a" + std::to_string(k + 1 - shift);
    if (int32_t status = S_bind_column(stream, statement, name.c_str(), &column, rv.slots[k],
                                       &rv.indicators[k], &rv.lengths[k], oracle_type, nullptr);
        status != 0) {
      return status;
    }
  }
  return returns_rowid ? db_bind_returned_rowid(stream, statement) : 0;
}
