// The annotation and CAD companion columns of an SDO layer's rows: their
// binds and the CAD value written into "VL_ANNO_CAD_DATA".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/lobs/lob_values.h"

namespace
{

constexpr int32_t kCadValueHead = 8;

// ":a<n>" of a companion: its index and one, or its index itself when the
// LONG RAW column's bind moved to the end.
void companion_bind_name(const DB_STREAM *stream, int32_t index, char *name, size_t size)
{
  std::snprintf(name, size, ":a%d", stream->row_values.long_raw_bind >= 0 ? index : index + 1);
}

int32_t bind_failure(DB_STREAM *stream, DB_SDA *statement)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "S_sqltype_bind_anno_columns OCI Bind Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  return -51;
}

} // namespace

int32_t S_sqltype_bind_anno_columns(DB_STREAM *stream, DB_SDA *statement)
{
  DB_ROW_VALUES &values = stream->row_values;
  const DB_ANNO_COMPANIONS &c = stream->companions;
  DB_BLOB_TRANSFER &blobs = stream->blobs;
  if (!blobs.lobs || c.cad_index >= blobs.column_count)
    return -66;
  char name[16];
  companion_bind_name(stream, c.cad_index, name, sizeof name);
  DB_LOB_TRANSFER &cad = blobs.lobs[c.cad_index];
  if (!cad.locators) {
    if (int32_t status = db_LOB_alloc_bind_arrays(stream->instance, &cad, 1); status != 0)
      return status;
  }
  if (int32_t status = db_oci_LOB_initialize_descriptors(stream->instance, cad.locators, 1);
      status != 0) {
    return status;
  }
  if (db_sda_bind_by_name(statement, name, cad.locators, -1,
                          static_cast<uint16_t>(blobs.oracle_types[c.cad_index]),
                          &values.indicators[c.cad_index], nullptr) != 0) {
    return bind_failure(stream, statement);
  }
  if (!stream->layer || !(stream->layer->eflags & DB_LAYER_ANNOTATION) || c.text_index < 0)
    return 0;
  companion_bind_name(stream, c.text_index, name, sizeof name);
  const int32_t size = values.indicators[c.text_index] == 0 ? values.lengths[c.text_index] : 0;
  if (db_sda_bind_by_name(statement, name, values.slots[c.text_index], size, SQLT_CHR,
                          &values.indicators[c.text_index], nullptr) != 0) {
    return bind_failure(stream, statement);
  }
  return 0;
}

int32_t db_build_cad_value(DB_STREAM *stream, const unsigned char **data, int32_t *length)
{
  DB_ANNO_COMPANIONS &c = stream->companions;
  const VL_SHAPE *shape = stream->sdo.current_shape;
  if (!shape || !shape->compressed || c.cad_length < kCadValueHead)
    return -66;
  if (c.cad_capacity < c.cad_length) {
    void *grown = std::realloc(c.cad_value, static_cast<size_t>(c.cad_length));
    if (!grown)
      return -12;
    c.cad_value = static_cast<unsigned char *>(grown);
    c.cad_capacity = c.cad_length;
  }
  std::memcpy(c.cad_value, shape->compressed, kCadValueHead);
  std::memcpy(c.cad_value + kCadValueHead, c.cad_tail,
              static_cast<size_t>(c.cad_length - kCadValueHead));
  *data = c.cad_value;
  *length = c.cad_length;
  return 0;
}
