// The LOB values of an inserted row written into its selected locators.
#include <cstdio>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/lobs/lob_values.h"
#include "vlm_row.h"

namespace
{

bool is_cad_column(const DB_STREAM *stream, int32_t k)
{
  return stream->companions.on && k == stream->companions.cad_index && stream->layer &&
         (stream->layer->eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD));
}

} // namespace

int32_t S_insert_attr_LOBS(DB_STREAM *stream, void *const *values)
{
  DB_SDA *insert = stream->write_statement;
  int32_t found = 0;
  if (int32_t status = db_LOB_get_attr_descriptors(stream, insert->rows_processed, &found);
      status != 0 || found == 0) {
    return status;
  }
  const DB_BLOB_TRANSFER &blobs = stream->blobs;
  const int32_t count =
      stream->companions.on ? stream->companions.extended_count : stream->row_values.column_count;
  for (int32_t k = 0; k < count && k < blobs.column_count; ++k) {
    const int32_t oracle_type = blobs.oracle_types[k];
    if ((oracle_type != DB_ORACLE_CLOB && oracle_type != DB_ORACLE_BLOB) ||
        stream->row_values.indicators[k] != 0) {
      continue;
    }
    const void *data = nullptr;
    int32_t length = 0;
    int32_t type = VL_BLOB_TYPE;
    if (is_cad_column(stream, k)) {
      const unsigned char *cad = nullptr;
      if (int32_t status = db_build_cad_value(stream, &cad, &length); status != 0)
        return status;
      data = cad;
    } else {
      const auto *value = static_cast<const VL_BLOB_INFO *>(values[k]);
      data = value->blob_buffer;
      length = value->blob_length;
      type = stream->row_values.columns[k].vlm_type;
    }
    uint32_t amount = static_cast<uint32_t>(length);
    if (length > 0 && db_sda_LOB_write(insert, blobs.lobs[k].locators[0], const_cast<void *>(data),
                                       static_cast<uint32_t>(length), 1, &amount, type) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(insert);
      VLS_print_vlmerr(stream->instance->log, 0, "S_insert_attr_LOBS::OCILobWrite error (%d)\n",
                       error.code);
      db_stream_err(stream, error);
      db_sda_free(insert);
      return -51;
    }
  }
  if (stream->write_slot)
    db_cache_check_max_cursors(stream->instance, &stream->write_slot);
  return 0;
}
