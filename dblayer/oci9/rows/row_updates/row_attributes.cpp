// The business row of a one-row update, its shape column included.
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/row_updates/row_writes.h"
#include "rows/updates/update_statement.h"

int32_t S_update_row_attributes(DB_STREAM *stream, const char *row_id_column)
{
  if (stream->layer && (stream->layer->eflags & DB_LAYER_STORAGE_SDO) &&
      stream->row_values.shape_column >= 0) {
    stream->sdo.on = 1;
  }
  if (int32_t status = S_init_update_row(stream, row_id_column, 1, nullptr); status != 0)
    return status;
  if (stream->sdo.on) {
    if (int32_t status = db_sqltype_bind_columns(stream, &stream->update.statement); status != 0) {
      db_sda_free(&stream->update.statement);
      return status;
    }
  }
  return S_execute_update_table(stream);
}
