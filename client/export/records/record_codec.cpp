// Records of an export file: the null indicators of the columns, then
// each value by its column type.
#include "export/handle/vlmx_handle.h"
#include "export/helpers/column_types.h"
#include "export/rasters/vlmx_rasters.h"
#include "export/records/scsu.h"
#include "export/records/vlmx_records.h"
#include "export/volumes/vlx_volume.h"

#include "gk_generate.h"
#include "vlm_compressed_feature.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kFinished = -4;
constexpr VL_ERROR_CODE kBadLength = -156;
// Writing a raster value needs its level tiles gathered from the export
// query and the tile queries, not built yet.
constexpr int16_t kNull = 1;
constexpr uint32_t kUuidLength = 38;
constexpr uint32_t kReadPiece = 1 << 20;

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  return VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) == 0 ? stream : nullptr;
}

bool empty_date(const struct tm &date)
{
  int64_t sum = int64_t{date.tm_sec} + date.tm_min + date.tm_hour + date.tm_wday + date.tm_mday +
                date.tm_mon + date.tm_year + date.tm_yday;
  return sum == 0;
}

// The nine fields of a date in the order they travel.
int32_t *date_field(struct tm &date, int index)
{
  int32_t *fields[9] = {&date.tm_sec,  &date.tm_min,  &date.tm_hour, &date.tm_mday, &date.tm_mon,
                        &date.tm_year, &date.tm_wday, &date.tm_yday, &date.tm_isdst};
  return fields[index];
}

// Reads `length` bytes in pieces, so what is allocated never runs ahead of
// what the file holds.
bool read_bytes(XDRBUF *stream, int32_t length, std::vector<unsigned char> *bytes)
{
  bytes->clear();
  uint32_t done = 0;
  uint32_t total = static_cast<uint32_t>(length);
  while (done < total) {
    uint32_t piece = std::min(kReadPiece, total - done);
    bytes->resize(done + piece);
    // Opaque padding comes only after the last piece: every earlier piece
    // is a multiple of 4.
    if (!XDRBUF_opaque(stream, reinterpret_cast<char *>(bytes->data() + done), piece))
      return false;
    done += piece;
  }
  return true;
}

VL_ERROR_CODE read_length(XDRBUF *stream, int32_t *length)
{
  if (!XDRBUF_long(stream, length))
    return kFailed;
  return *length < 0 ? kBadLength : 0;
}

VL_ERROR_CODE write_national(XDRBUF *stream, const uint16_t *units, int32_t count)
{
  std::vector<unsigned char> bytes = vlmx_scsu::encode(units, count);
  int32_t length = static_cast<int32_t>(bytes.size());
  if (!XDRBUF_long(stream, &length) ||
      !XDRBUF_opaque(stream, reinterpret_cast<char *>(bytes.data()), static_cast<uint32_t>(length)))
    return kFailed;
  return 0;
}

VL_ERROR_CODE read_national(XDRBUF *stream, std::vector<uint16_t> *units)
{
  int32_t length = 0;
  VL_ERROR_CODE rc = read_length(stream, &length);
  std::vector<unsigned char> bytes;
  if (rc != 0)
    return rc;
  if (!read_bytes(stream, length, &bytes))
    return kFailed;
  return vlmx_scsu::decode(bytes.data(), length, units) ? 0 : kFailed;
}

// The record's shape: the one the handle gives, else the column's value.
VL_SHAPE *shape_of(VL_VLMXINFO *handle, void *value)
{
  return handle->shape != nullptr ? handle->shape : static_cast<VL_SHAPE *>(value);
}

VL_ERROR_CODE read_shape(VL_VLMXINFO *handle, VL_SHAPE *shape)
{
  if (shape == nullptr)
    return -65;
  int32_t size = 0;
  VL_ERROR_CODE rc = VLXVOL_xdr_read_FEATURE(handle, shape, &size);
  if (rc != 0)
    return rc;
  if (size == 0) {
    // No compact form is left behind: a nil shape holds none.
    std::free(shape->compressed);
    shape->compressed = nullptr;
    shape->compressed_capacity = 0;
    return VLS_map_shape_error_to_client(GkShapeMakeNil(&shape->geometry));
  }
  rc = VLS_feature_uncompress(0, shape);
  if (rc == 0)
    rc = VLS_calc_notransmit_fields(shape);
  return rc == VLS_NO_MEMORY_INTERNAL ? -13 : rc;
}

// Why a value cannot be written, found before any byte of its record is
// written (a shape is compressed here): 0; -65; -53 for a type without a
// form; -1 for a text or length its form cannot hold; the shape's or
// raster's status.
VL_ERROR_CODE value_refusal(VL_VLMXINFO *handle, const VL_COLUMN_DEF &column, void *value)
{
  using namespace vlmx_type;
  if (column.vlm_type == kShape) {
    VL_SHAPE *shape = shape_of(handle, value);
    return shape != nullptr ? VLS_vlmxfile_compress_shape(handle, shape) : -65;
  }
  if (column.vlm_type == kRaster)
    return VLS_vlmxfile_check_rasterattr(handle, static_cast<const VL_RASTERATTR *>(value));
  if (value == nullptr)
    return -65;
  switch (column.vlm_type) {
  case kInt16:
  case kInt32:
  case kFloat32:
  case kFloat64:
  case kInt64:
  case kDate:
  case kNString:
    return 0;
  case kString:
    return strnlen(static_cast<const char *>(value), static_cast<size_t>(column.size) + 1) <=
                   static_cast<size_t>(column.size)
               ? 0
               : kFailed;
  case kBlob:
  case kClob:
  case kNClob: {
    const auto *blob = static_cast<const VLMX_BLOB *>(value);
    return blob->data == nullptr || blob->length >= 0 ? 0 : kFailed;
  }
  case kXml: {
    const auto *document = static_cast<const VL_XMLDOC *>(value);
    return document->text == nullptr || document->length >= 0 ? 0 : kFailed;
  }
  case kUuid:
    return strnlen(static_cast<const char *>(value), kUuidLength + 1) == kUuidLength ? 0 : kFailed;
  default:
    return -53;
  }
}

// Writes a value that value_refusal let through (a shape compressed).
VL_ERROR_CODE write_value(VL_VLMXINFO *handle, XDRBUF *stream, const VL_COLUMN_DEF &column,
                          void *value)
{
  using namespace vlmx_type;
  bool done = false;
  switch (column.vlm_type) {
  case kShape:
    return VLXVOL_xdr_write_FEATURE(handle, shape_of(handle, value));
  case kInt16:
    done = XDRBUF_short(stream, static_cast<int16_t *>(value));
    break;
  case kInt32:
    done = XDRBUF_long(stream, static_cast<int32_t *>(value));
    break;
  case kFloat32:
    done = XDRBUF_float(stream, static_cast<float *>(value));
    break;
  case kFloat64:
    done = XDRBUF_double(stream, static_cast<double *>(value));
    break;
  case kInt64:
    done = XDRBUF_int64(stream, static_cast<int64_t *>(value));
    break;
  case kString: {
    auto *text = static_cast<char *>(value);
    done = XDRBUF_string(stream, &text, static_cast<uint32_t>(column.size));
    break;
  }
  case kBlob:
  case kClob: {
    auto *blob = static_cast<VLMX_BLOB *>(value);
    int32_t length = blob->data != nullptr ? blob->length : 0;
    done = XDRBUF_long(stream, &length) &&
           XDRBUF_opaque(stream, static_cast<char *>(blob->data), static_cast<uint32_t>(length));
    break;
  }
  case kDate: {
    struct tm date = *static_cast<struct tm *>(value);
    done = true;
    for (int i = 0; i < 9 && done; ++i)
      done = XDRBUF_int(stream, date_field(date, i));
    break;
  }
  case kXml: {
    auto *document = static_cast<VL_XMLDOC *>(value);
    int32_t length = document->text != nullptr ? document->length : 0;
    done = XDRBUF_long(stream, &document->doc_id) && XDRBUF_long(stream, &length) &&
           XDRBUF_opaque(stream, document->text, static_cast<uint32_t>(length));
    break;
  }
  case kUuid:
    done = XDRBUF_opaque(stream, static_cast<char *>(value), kUuidLength);
    break;
  case kNString: {
    auto *units = static_cast<const uint16_t *>(value);
    int32_t count = 0;
    while (count < column.size && units[count] != 0)
      ++count;
    while (count > 1 && units[count - 1] == 0x20)
      --count;
    return write_national(stream, units, count);
  }
  case kNClob: {
    auto *blob = static_cast<VLMX_BLOB *>(value);
    int32_t bytes = blob->data != nullptr ? blob->length : 0;
    return write_national(stream, static_cast<const uint16_t *>(blob->data), bytes / 2);
  }
  default:
    return 0; // the raster block ends the record
  }
  return done ? 0 : kFailed;
}

// Replaces a large object's bytes.
VL_ERROR_CODE take_bytes(VLMX_BLOB *blob, const void *bytes, int32_t length)
{
  if (blob->data == nullptr || blob->length < length) {
    void *grown = std::realloc(blob->data, static_cast<size_t>(length) + 4);
    if (grown == nullptr)
      return -13;
    blob->data = grown;
  }
  if (length > 0)
    std::memcpy(blob->data, bytes, static_cast<size_t>(length));
  blob->length = length;
  return 0;
}

// A string the file holds wider than its column: read at the file's width
// into the handle's scratch, then cut to the column.
VL_ERROR_CODE read_wide_string(VL_VLMXINFO *handle, XDRBUF *stream, int32_t width,
                               const VL_COLUMN_DEF &column, char *value)
{
  if (handle->string_buffer == nullptr || width > handle->max_file_string_width)
    return kFailed;
  char *scratch = handle->string_buffer;
  if (!XDRBUF_string(stream, &scratch, static_cast<uint32_t>(width)))
    return kFailed;
  std::snprintf(value, static_cast<size_t>(column.size) + 1, "%s", scratch);
  return 0;
}

VL_ERROR_CODE read_value(VL_VLMXINFO *handle, XDRBUF *stream, int16_t index,
                         const VL_COLUMN_DEF &column, void *value, int16_t *indicator)
{
  using namespace vlmx_type;
  if (column.vlm_type == kShape)
    return read_shape(handle, shape_of(handle, value));
  if (value == nullptr)
    return -65;
  std::vector<unsigned char> bytes;
  int32_t length = 0;
  VL_ERROR_CODE rc = 0;
  switch (column.vlm_type) {
  case kInt16:
    return XDRBUF_short(stream, static_cast<int16_t *>(value)) ? 0 : kFailed;
  case kInt32:
    return XDRBUF_long(stream, static_cast<int32_t *>(value)) ? 0 : kFailed;
  case kFloat32:
    return XDRBUF_float(stream, static_cast<float *>(value)) ? 0 : kFailed;
  case kFloat64:
    return XDRBUF_double(stream, static_cast<double *>(value)) ? 0 : kFailed;
  case kInt64:
    return XDRBUF_int64(stream, static_cast<int64_t *>(value)) ? 0 : kFailed;
  case kString: {
    auto *text = static_cast<char *>(value);
    const int32_t width =
        handle->file_string_widths != nullptr ? handle->file_string_widths[index] : 0;
    if (width > 0)
      return read_wide_string(handle, stream, width, column, text);
    return XDRBUF_string(stream, &text, static_cast<uint32_t>(column.size)) ? 0 : kFailed;
  }
  case kBlob:
  case kClob:
    rc = read_length(stream, &length);
    if (rc == 0 && !read_bytes(stream, length, &bytes))
      rc = kFailed;
    return rc != 0 ? rc : take_bytes(static_cast<VLMX_BLOB *>(value), bytes.data(), length);
  case kDate: {
    if (handle->image.version < 302)
      return kFailed;
    auto *date = static_cast<struct tm *>(value);
    std::memset(date, 0, sizeof *date);
    for (int i = 0; i < 9; ++i)
      if (!XDRBUF_int(stream, date_field(*date, i)))
        return kFailed;
    if (empty_date(*date))
      *indicator = kNull;
    return 0;
  }
  case kXml: {
    auto *document = static_cast<VL_XMLDOC *>(value);
    int32_t doc_id = 0;
    if (!XDRBUF_long(stream, &doc_id))
      return kFailed;
    rc = read_length(stream, &length);
    if (rc == 0 && !read_bytes(stream, length, &bytes))
      rc = kFailed;
    if (rc != 0)
      return rc;
    if (document->capacity < length + 1) {
      char *grown = static_cast<char *>(
          std::realloc(document->capacity > 0 ? document->text : nullptr, length + 1u));
      if (grown == nullptr)
        return -13;
      document->text = grown;
      document->capacity = length + 1;
    }
    if (length > 0)
      std::memcpy(document->text, bytes.data(), static_cast<size_t>(length));
    document->text[length] = '\0';
    document->doc_id = doc_id;
    document->length = length;
    return 0;
  }
  case kUuid: {
    auto *text = static_cast<char *>(value);
    if (!XDRBUF_opaque(stream, text, kUuidLength))
      return kFailed;
    text[kUuidLength] = '\0';
    return 0;
  }
  case kNString: {
    std::vector<uint16_t> units;
    rc = read_national(stream, &units);
    if (rc != 0)
      return rc;
    size_t count = std::min(units.size(), static_cast<size_t>(column.size));
    auto *target = static_cast<uint16_t *>(value);
    if (count > 0)
      std::memcpy(target, units.data(), count * 2);
    target[count] = 0;
    return 0;
  }
  case kNClob: {
    std::vector<uint16_t> units;
    rc = read_national(stream, &units);
    if (rc != 0)
      return rc;
    if (units.size() > static_cast<size_t>(INT32_MAX / 2))
      return kBadLength;
    return take_bytes(static_cast<VLMX_BLOB *>(value), units.data(),
                      static_cast<int32_t>(units.size() * 2));
  }
  case kRaster:
    return 0; // the raster block ends the record
  default:
    return -53;
  }
}

// The indicator bytes: the low byte of each indicator, padded to 4.
std::vector<char> indicator_bytes(int16_t count, const int16_t *indicators)
{
  std::vector<char> bytes(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(indicators[i] & 0xFF);
  return bytes;
}

// 0 when at least one more byte is there to read; -4 at the end of the
// data; the volume's status when a read failed.
VL_ERROR_CODE more_data(VL_VLMXINFO *handle, XDRBUF *stream)
{
  int32_t unread = 0;
  XDRBUF_get_unread(stream, &unread);
  if (unread > 0 || XDRBUF_load(stream, 1) == 0)
    return 0;
  VL_ERROR_CODE failure = VLXVOLINFO_read_error(handle->volinfo);
  return failure != 0 ? failure : kFinished;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_null_empty_dates(VL_VLMXINFO *handle)
{
  if (!handle->date_columns_known) {
    int16_t count = 0;
    for (int16_t i = 0; i < handle->column_count; ++i)
      count += handle->column_defs[i].vlm_type == vlmx_type::kDate;
    if (count > 0) {
      handle->date_columns = static_cast<int16_t *>(std::malloc(sizeof(int16_t) * count));
      if (handle->date_columns == nullptr)
        return -13;
      for (int16_t i = 0, n = 0; i < handle->column_count; ++i)
        if (handle->column_defs[i].vlm_type == vlmx_type::kDate)
          handle->date_columns[n++] = i;
    }
    handle->date_column_count = count;
    handle->date_columns_known = 1;
  }
  for (int16_t n = 0; n < handle->date_column_count; ++n) {
    int16_t i = handle->date_columns[n];
    if (handle->indicators[i] == 2 && handle->values[i] != nullptr &&
        empty_date(*static_cast<struct tm *>(handle->values[i])))
      handle->indicators[i] = kNull;
  }
  return 0;
}

extern "C" int32_t VLS_vlmxfile_has_date_column(int32_t count, const VL_COLUMN_DEF *columns)
{
  for (int32_t i = 0; columns != nullptr && i < count; ++i)
    if (columns[i].vlm_type == vlmx_type::kDate)
      return 1;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_write_record(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || !XDRBUF_is_encode(stream))
    return kFailed;
  if (handle->column_count < 1)
    return 0;
  if (handle->values == nullptr || handle->indicators == nullptr)
    return -65;
  rc = VLS_vlmxfile_null_empty_dates(handle);
  if (rc != 0)
    return rc;
  // A refused record leaves nothing in the file.
  for (int16_t i = 0; i < handle->column_count; ++i) {
    if (handle->indicators[i] == kNull)
      continue;
    rc = value_refusal(handle, handle->column_defs[i], handle->values[i]);
    if (rc != 0)
      return rc;
  }
  std::vector<char> indicators = indicator_bytes(handle->column_count, handle->indicators);
  if (!XDRBUF_opaque(stream, indicators.data(), static_cast<uint32_t>(indicators.size())))
    return kFailed;
  for (int16_t i = 0; i < handle->column_count; ++i) {
    if (handle->indicators[i] == kNull)
      continue;
    rc = write_value(handle, stream, handle->column_defs[i], handle->values[i]);
    if (rc != 0)
      return rc;
  }
  for (int16_t i = 0; i < handle->column_count; ++i)
    if (handle->column_defs[i].vlm_type == vlmx_type::kRaster && handle->indicators[i] != kNull)
      return VLS_vlmxfile_XDR_write_rasterattr(handle,
                                               static_cast<VL_RASTERATTR *>(handle->values[i]));
  return 0;
}

namespace
{

VL_ERROR_CODE read_one(VL_VLMXINFO *handle, XDRBUF *stream)
{
  VL_ERROR_CODE rc = more_data(handle, stream);
  if (rc != 0)
    return rc;
  std::vector<char> indicators(static_cast<size_t>(handle->column_count));
  if (!XDRBUF_opaque(stream, indicators.data(), static_cast<uint32_t>(indicators.size())))
    return kFailed;
  for (int16_t i = 0; i < handle->column_count; ++i)
    handle->indicators[i] = static_cast<signed char>(indicators[static_cast<size_t>(i)]);
  for (int16_t i = 0; i < handle->column_count; ++i) {
    if (handle->indicators[i] == kNull)
      continue;
    rc = read_value(handle, stream, i, handle->column_defs[i], handle->values[i],
                    &handle->indicators[i]);
    if (rc != 0)
      return rc;
  }
  for (int16_t i = 0; i < handle->column_count; ++i)
    if (handle->column_defs[i].vlm_type == vlmx_type::kRaster && handle->indicators[i] != kNull)
      return VLS_vlmxfile_XDR_read_rasterattr(handle,
                                              static_cast<VL_RASTERATTR *>(handle->values[i]));
  return 0;
}

// 3.0 files come in forms that differ in the annotation word of 3.0.0
// shapes and in the dates of files other than Final ones: a first record
// that fails is read again from its start in the older form.
VL_ERROR_CODE read_30(VL_VLMXINFO *handle, XDRBUF *stream)
{
  if (!handle->first_record_pending)
    return read_one(handle, stream);
  bool retry = handle->image.version == 300 ||
               (handle->image.variant != VLX_VARIANT_FINAL &&
                VLS_vlmxfile_has_date_column(handle->column_count, handle->column_defs));
  int32_t volume = 0;
  int64_t position = 0;
  if (retry && VLXVOL_getpos(handle->volinfo, &volume, &position) != 0)
    retry = false;
  VL_ERROR_CODE rc = read_one(handle, stream);
  if (rc == 0)
    handle->first_record_pending = 0;
  if (rc == 0 || rc == kFinished || !retry)
    return rc;
  FILE *out = VLS_vlmxfile_message_stream();
  std::fprintf(out, "*** WARNING ***  May be reading older version of export file.\n");
  if (handle->image.version == 300)
    handle->anno_text_word = 0;
  if (VLXVOL_setpos(handle->volinfo, volume, position) != 0)
    return rc;
  rc = read_one(handle, stream);
  if (rc == 0) {
    handle->first_record_pending = 0;
    std::fprintf(out, "\n");
  } else {
    std::fprintf(out, "Error in reading record...\n\n");
  }
  return rc;
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_read_record(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || !XDRBUF_is_decode(stream))
    return kFailed;
  if (handle->column_count < 1)
    return 0;
  if (handle->values == nullptr || handle->indicators == nullptr)
    return -65;
  return handle->image.version < 810 ? read_30(handle, stream) : read_one(handle, stream);
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_record(VL_VLMXINFO *handle, void ***values,
                                                int16_t **indicators)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (values == nullptr || indicators == nullptr)
    return -65;
  *values = handle->values;
  *indicators = handle->indicators;
  return 0;
}
