// One column of a write statement bound by name from its value slot.
#include <cstdio>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "rows/values/row_values.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

namespace
{

int32_t bind_failure(DB_STREAM *stream, DB_SDA *statement, bool attribute)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  if (attribute)
    VLS_print_debug(stderr, "S_bind_column set OCI Bind attribute Error (%d).\n", error.code);
  else
    VLS_print_vlmerr(stream->instance->log, 0, "S_bind_column OCI Bind Error (%d).\n", error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  return -51;
}

} // namespace

int32_t S_bind_column(DB_STREAM *stream, DB_SDA *statement, const char *name,
                      const VL_COLUMN_DEF *column, void *value, int16_t *indicator,
                      uint16_t *length, int32_t oracle_type, OCILobLocator **locator)
{
  void *address = value;
  int32_t size = 0;
  uint16_t type = SQLT_INT;
  bool national = false;
  bool fixed_length = true;
  switch (column->vlm_type) {
  case VL_INT16_TYPE:
    size = 2;
    break;
  case VL_INT32_TYPE:
    size = 4;
    break;
  case VL_FLOAT32_TYPE:
    size = 4;
    type = SQLT_FLT;
    break;
  case VL_FLOAT64_TYPE:
    size = 8;
    type = SQLT_FLT;
    break;
  case VL_STRING_TYPE:
    size = column->size;
    type = SQLT_CHR;
    fixed_length = false;
    break;
  case VL_DATE_TYPE:
    size = DB_DATE_SIZE;
    type = SQLT_DAT;
    break;
  case VL_SHAPE_TYPE:
    // The feature id the layer's storage gave the row's shape.
    address = &stream->row_values.feature_id;
    size = 4;
    break;
  case VL_RASTER_TYPE:
    address = &static_cast<VL_RASTERATTR *>(value)->raster_id;
    size = 4;
    break;
  case VL_XML_TYPE:
    address = &static_cast<VL_XMLDOC *>(value)->doc_id;
    size = 4;
    break;
  case VL_INT64_TYPE:
    size = DB_VARNUM_SIZE;
    type = SQLT_VNU;
    break;
  case VL_UUID_TYPE:
    size = 38;
    type = SQLT_CHR;
    break;
  case VL_NSTRING_TYPE:
    size = column->size * 4 + 2;
    type = SQLT_CHR;
    national = true;
    fixed_length = false;
    break;
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    if (column->vlm_type == VL_BLOB_TYPE && oracle_type == DB_ORACLE_LONG_RAW) {
      auto *blob = static_cast<VL_BLOB_INFO *>(value);
      address = blob->blob_buffer;
      size = blob->blob_length;
      type = DB_ORACLE_LONG_RAW;
      fixed_length = false;
      length = nullptr;
      break;
    }
    if (int32_t status = db_oci_LOB_initialize_descriptors(stream->instance, locator, 1);
        status != 0) {
      return status;
    }
    address = locator;
    size = -1;
    type = static_cast<uint16_t>(column->vlm_type == VL_BLOB_TYPE ? oracle_type : DB_ORACLE_CLOB);
    national = column->vlm_type == VL_NCLOB_TYPE;
    fixed_length = false;
    length = nullptr;
    break;
  default:
    VLS_print_vlmerr(stream->instance->log, 0, "S_bind_column::Invalid column data type (%d)\n",
                     column->vlm_type);
    return -114;
  }
  if (fixed_length && length)
    *length = static_cast<uint16_t>(size);
  if (db_sda_bind_by_name(statement, name, address, size, type, indicator, length) != 0)
    return bind_failure(stream, statement, false);
  if (national && db_sda_set_bind_unicode_attrs(stream->instance, statement, size, 0, name, 0,
                                                SQLCS_NCHAR) != 0) {
    return bind_failure(stream, statement, true);
  }
  return 0;
}
