// Values set for the next row: each setter copies its value into the
// column's storage, where the row send finds it.
#include "connection/write/write_checks.h"

#include "vlm_column_values_api.h"
#include "vlm_write_ops.h"
#include "vlm_wstring.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace writechecks;

constexpr VL_ERROR_CODE bind_mismatch = -32;
constexpr VL_ERROR_CODE value_too_large = -41;
constexpr VL_ERROR_CODE blob_too_large = -80;
constexpr VL_ERROR_CODE wrong_type = -114;
constexpr VL_ERROR_CODE not_modifiable = -170;
constexpr int16_t system_row_id = 1;
constexpr size_t uuid_length = 38;

bool is_lob(int32_t type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

void drop_copy(VL_BLOB_INFO &copy)
{
  std::free(copy.blob_buffer);
  copy.blob_buffer = nullptr;
  copy.blob_length = 0;
}

// A large object's new copy: the old one goes once the new one is made.
// `fill` writes the `length` bytes. A length of 0 is NULL.
template <typename Fill>
VL_ERROR_CODE store_lob(VL_STREAM &stream, int16_t index, const void *buffer, int32_t length,
                        bool *null, Fill fill)
{
  if (buffer == nullptr || length < 0)
    return value_too_large;
  if (length > stream.connection->max_blob_size)
    return blob_too_large;
  auto &copy = *static_cast<VL_BLOB_INFO *>(stream.row.storage[index]);
  if (length == 0) {
    drop_copy(copy);
    *null = true;
    return 0;
  }
  auto *bytes = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(length)));
  if (bytes == nullptr)
    return out_of_memory;
  fill(bytes);
  drop_copy(copy);
  copy.blob_buffer = bytes;
  copy.blob_length = length;
  return 0;
}

VL_ERROR_CODE store_xml(VL_XMLDOC &stored, const VL_XMLDOC &doc)
{
  if (doc.length < 0 || (doc.length > 0 && doc.text == nullptr))
    return value_too_large;
  if (stored.capacity < doc.length) {
    void *grown =
        std::realloc(stored.capacity > 0 ? stored.text : nullptr, static_cast<size_t>(doc.length));
    if (grown == nullptr)
      return out_of_memory;
    stored.text = static_cast<char *>(grown);
    stored.capacity = doc.length;
  }
  stored.length = doc.length;
  if (doc.length > 0)
    std::memcpy(stored.text, doc.text, static_cast<size_t>(doc.length));
  return 0;
}

// Copies `value` into column `index`'s storage; *null when it stands for
// NULL.
VL_ERROR_CODE store(VL_STREAM &stream, int16_t index, const void *value, bool *null)
{
  const VL_COLUMN_DEF &column = stream.row.columns[index];
  void *storage = stream.row.storage[index];
  switch (column.vlm_type) {
  case VL_INT16_TYPE:
    std::memcpy(storage, value, sizeof(int16_t));
    return 0;
  case VL_INT32_TYPE:
  case VL_FLOAT32_TYPE:
    std::memcpy(storage, value, 4);
    return 0;
  case VL_FLOAT64_TYPE:
  case VL_INT64_TYPE:
    std::memcpy(storage, value, 8);
    return 0;
  case VL_STRING_TYPE: {
    const auto *text = static_cast<const char *>(value);
    const size_t length = strnlen(text, static_cast<size_t>(column.size) + 1);
    if (length > static_cast<size_t>(column.size))
      return value_too_large;
    std::memcpy(storage, text, length + 1);
    return 0;
  }
  case VL_NSTRING_TYPE: {
    const auto *text = static_cast<const uint16_t *>(value);
    if (VLS_wstrcount(text, -1) > column.size)
      return value_too_large;
    std::memcpy(storage, text, (static_cast<size_t>(VLS_wstrlen(text)) + 1) * sizeof(uint16_t));
    return 0;
  }
  case VL_DATE_TYPE:
    std::memcpy(storage, value, sizeof(struct tm));
    return 0;
  case VL_UUID_TYPE: {
    const auto *text = static_cast<const char *>(value);
    const size_t length = strnlen(text, uuid_length);
    std::memset(storage, 0, uuid_length + 1);
    std::memcpy(storage, text, length);
    return 0;
  }
  case VL_BLOB_TYPE: {
    const auto &blob = *static_cast<const VL_BLOB_INFO *>(value);
    return store_lob(stream, index, blob.blob_buffer, blob.blob_length, null,
                     [&](unsigned char *bytes) {
                       std::memcpy(bytes, blob.blob_buffer, static_cast<size_t>(blob.blob_length));
                     });
  }
  case VL_CLOB_TYPE: {
    // The copy holds exactly clob_length bytes; a text that ends before
    // them is not read past its end.
    const auto &clob = *static_cast<const VL_CLOB_INFO *>(value);
    return store_lob(stream, index, clob.clob_buffer, clob.clob_length, null,
                     [&](unsigned char *bytes) {
                       const auto size = static_cast<size_t>(clob.clob_length);
                       const size_t text = strnlen(clob.clob_buffer, size);
                       std::memcpy(bytes, clob.clob_buffer, text);
                       std::memset(bytes + text, 0, size - text);
                     });
  }
  case VL_NCLOB_TYPE: {
    const auto &nclob = *static_cast<const VL_NCLOB_INFO *>(value);
    if (nclob.nclob_length % 2 != 0)
      return value_too_large;
    return store_lob(
        stream, index, nclob.nclob_buffer, nclob.nclob_length, null, [&](unsigned char *bytes) {
          std::memcpy(bytes, nclob.nclob_buffer, static_cast<size_t>(nclob.nclob_length));
          VLS_wstr_to_storage(reinterpret_cast<uint16_t *>(bytes), nclob.nclob_length / 2);
        });
  }
  case VL_SHAPE_TYPE:
    return VLS_process_input_shape(&stream, index,
                                   static_cast<struct VL_SHAPE *>(const_cast<void *>(value)));
  case VL_XML_TYPE:
    return store_xml(*static_cast<VL_XMLDOC *>(storage), *static_cast<const VL_XMLDOC *>(value));
  default:
    return wrong_type;
  }
}

VL_ERROR_CODE set_value(VL_STREAM &stream, int16_t column, int32_t type, const void *value)
{
  if (const VL_ERROR_CODE status = check_value_operation(stream, false); status != 0)
    return status;
  Row_Pointers &row = stream.row;
  const int16_t index = static_cast<int16_t>(column - 1);
  if (index < 0 || index >= row.num_columns)
    return invalid_value;
  const VL_COLUMN_DEF &def = row.columns[index];
  if (def.vlm_type != type)
    return wrong_type;
  Column_Bind &bind = stream.bind_info[index];
  if (bind.kind == VL_COLUMN_BIND_BOUND)
    return bind_mismatch;
  if (def.row_id_type == system_row_id)
    return not_modifiable;
  bool null = value == nullptr;
  if (null) {
    if (is_lob(type))
      drop_copy(*static_cast<VL_BLOB_INFO *>(row.storage[index]));
  } else if (const VL_ERROR_CODE status = store(stream, index, value, &null); status != 0) {
    return status;
  }
  row.indicators[index] = null ? VL_IND_NULL : VL_IND_VALUE;
  row.values[index] = null ? nullptr : row.storage[index];
  bind.kind = VL_COLUMN_BIND_CALL;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_set_value(VL_STREAM *stream, int16_t column, int32_t type,
                                              const void *value)
{
  return on_stream(stream, [&](VL_STREAM &s) { return set_value(s, column, type, value); });
}

extern "C" {

VL_ERROR_CODE VL_stream_set_smallint_API(VL_STREAM *stream, int16_t column,
                                         const int16_t *short_val)
{
  return VLS_stream_set_value(stream, column, VL_INT16_TYPE, short_val);
}

VL_ERROR_CODE VL_stream_set_integer_API(VL_STREAM *stream, int16_t column, const int32_t *int_val)
{
  return VLS_stream_set_value(stream, column, VL_INT32_TYPE, int_val);
}

VL_ERROR_CODE VL_stream_set_float_API(VL_STREAM *stream, int16_t column, const float *float_val)
{
  return VLS_stream_set_value(stream, column, VL_FLOAT32_TYPE, float_val);
}

VL_ERROR_CODE VL_stream_set_double_API(VL_STREAM *stream, int16_t column, const double *double_val)
{
  return VLS_stream_set_value(stream, column, VL_FLOAT64_TYPE, double_val);
}

VL_ERROR_CODE VL_stream_set_string_API(VL_STREAM *stream, int16_t column, const char *string_val)
{
  return VLS_stream_set_value(stream, column, VL_STRING_TYPE, string_val);
}

VL_ERROR_CODE VL_stream_set_blob_API(VL_STREAM *stream, int16_t column,
                                     const VL_BLOB_INFO *blob_val)
{
  return VLS_stream_set_value(stream, column, VL_BLOB_TYPE, blob_val);
}

VL_ERROR_CODE VL_stream_set_date_API(VL_STREAM *stream, int16_t column, const struct tm *date_val)
{
  return VLS_stream_set_value(stream, column, VL_DATE_TYPE, date_val);
}

VL_ERROR_CODE VL_stream_set_shape_API(VL_STREAM *stream, int16_t column, struct VL_SHAPE *shape_val)
{
  return VLS_stream_set_value(stream, column, VL_SHAPE_TYPE, shape_val);
}

VL_ERROR_CODE VL_stream_set_xml_API(VL_STREAM *stream, int16_t column, const VL_XMLDOC *xml_val)
{
  return VLS_stream_set_value(stream, column, VL_XML_TYPE, xml_val);
}

VL_ERROR_CODE VL_stream_set_int64_API(VL_STREAM *stream, int16_t column, const int64_t *int64_val)
{
  return VLS_stream_set_value(stream, column, VL_INT64_TYPE, int64_val);
}

VL_ERROR_CODE VL_stream_set_uuid_API(VL_STREAM *stream, int16_t column, const char *uuid_val)
{
  return VLS_stream_set_value(stream, column, VL_UUID_TYPE, uuid_val);
}

VL_ERROR_CODE VL_stream_set_clob_API(VL_STREAM *stream, int16_t column,
                                     const VL_CLOB_INFO *clob_val)
{
  return VLS_stream_set_value(stream, column, VL_CLOB_TYPE, clob_val);
}

VL_ERROR_CODE VL_stream_set_nstring_API(VL_STREAM *stream, int16_t column,
                                        const uint16_t *string_val)
{
  return VLS_stream_set_value(stream, column, VL_NSTRING_TYPE, string_val);
}

VL_ERROR_CODE VL_stream_set_nclob_API(VL_STREAM *stream, int16_t column,
                                      const VL_NCLOB_INFO *nclob_val)
{
  return VLS_stream_set_value(stream, column, VL_NCLOB_TYPE, nclob_val);
}

} // extern "C"
