// The values of bound columns, taken into the row when it is sent.
#include "vlm_lob_info.h"
#include "vlm_raster_load.h"
#include "vlm_write_ops.h"
#include "vlm_wstring.h"
#include "vlm_xmldoc.h"

#include <cstdlib>
#include <cstring>
#include <string.h>

namespace
{

constexpr VL_ERROR_CODE out_of_memory = -13;
constexpr VL_ERROR_CODE value_too_large = -41;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE blob_too_large = -80;
constexpr VL_ERROR_CODE bad_indicator = -91;
constexpr VL_ERROR_CODE invalid_operation = -128;

// BLOB and CLOB values share the layout of VL_BLOB_INFO.
VL_ERROR_CODE check_lob(const VL_STREAM &stream, const void *buffer, int32_t length,
                        int16_t *indicator)
{
  if (buffer == nullptr || length < 0)
    return value_too_large;
  if (length > stream.connection->max_blob_size)
    return blob_too_large;
  if (length == 0)
    *indicator = VL_IND_NULL;
  return 0;
}

// The worker takes wide text in storage order: the program's buffer is
// converted in a copy the row owns, never in place.
VL_ERROR_CODE take_nclob(VL_STREAM &stream, int16_t index, const VL_NCLOB_INFO &value)
{
  Row_Pointers &row = stream.row;
  if (value.nclob_buffer == nullptr || value.nclob_length < 0 || value.nclob_length % 2 != 0)
    return value_too_large;
  if (const VL_ERROR_CODE status =
          check_lob(stream, value.nclob_buffer, value.nclob_length, &row.indicators[index]);
      status != 0 || value.nclob_length == 0)
    return status;
  auto *copy = static_cast<VL_BLOB_INFO *>(row.storage[index]);
  void *bytes = std::realloc(copy->blob_buffer, static_cast<size_t>(value.nclob_length));
  if (bytes == nullptr)
    return out_of_memory;
  std::memcpy(bytes, value.nclob_buffer, static_cast<size_t>(value.nclob_length));
  VLS_wstr_to_storage(static_cast<uint16_t *>(bytes), value.nclob_length / 2);
  copy->blob_buffer = static_cast<unsigned char *>(bytes);
  copy->blob_length = value.nclob_length;
  row.values[index] = copy;
  return 0;
}

VL_ERROR_CODE check_value(VL_STREAM &stream, int16_t index, void *data)
{
  Row_Pointers &row = stream.row;
  const VL_COLUMN_DEF &column = row.columns[index];
  switch (column.vlm_type) {
  case VL_SHAPE_TYPE:
    if (const VL_ERROR_CODE status =
            VLS_process_input_shape(&stream, index, static_cast<struct VL_SHAPE *>(data));
        status != 0)
      return status;
    row.values[index] = row.storage[index];
    return 0;
  case VL_STRING_TYPE:
    return strnlen(static_cast<const char *>(data), static_cast<size_t>(column.size) + 1) >
                   static_cast<size_t>(column.size)
               ? value_too_large
               : 0;
  case VL_NSTRING_TYPE:
    return VLS_wstrlen(static_cast<const uint16_t *>(data)) > column.size ? value_too_large : 0;
  case VL_BLOB_TYPE: {
    const auto *blob = static_cast<const VL_BLOB_INFO *>(data);
    return check_lob(stream, blob->blob_buffer, blob->blob_length, &row.indicators[index]);
  }
  case VL_CLOB_TYPE: {
    const auto *clob = static_cast<const VL_CLOB_INFO *>(data);
    return check_lob(stream, clob->clob_buffer, clob->clob_length, &row.indicators[index]);
  }
  case VL_NCLOB_TYPE:
    return take_nclob(stream, index, *static_cast<const VL_NCLOB_INFO *>(data));
  case VL_XML_TYPE: {
    const auto *doc = static_cast<const VL_XMLDOC *>(data);
    return doc->length < 0 || (doc->length > 0 && doc->text == nullptr) ? value_too_large : 0;
  }
  case VL_RASTER_TYPE:
    if (stream.write_mode != 0)
      return invalid_operation;
    return VLS_stream_check_raster_value(&stream, index);
  default:
    return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_take_bound_value(VL_STREAM *stream, int16_t index)
{
  const Column_Bind &bind = stream->bind_info[index];
  Row_Pointers &row = stream->row;
  row.values[index] = bind.data;
  if (bind.indicator == nullptr)
    return null_pointer;
  const int16_t indicator = *bind.indicator;
  if (indicator != VL_IND_NULL && indicator != VL_IND_VALUE)
    return bad_indicator;
  row.indicators[index] = indicator;
  if (indicator == VL_IND_NULL)
    return 0;
  if (bind.data == nullptr)
    return null_pointer;
  return check_value(*stream, index, bind.data);
}
