// Rows, large objects and parameters sent value by value through the
// channel operations, so that every channel kind carries them.
#include "rows/row_values.h"
#include "util/data/segment_room.h"
#include "vlm_channel.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_row_transfer.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <unistd.h>

using rowvalues::is_large_object;

namespace
{

constexpr int32_t kMaxRowBands = 65535;

int32_t peer_release(CHANLSYS *channel)
{
  int32_t release = 0;
  CH_get_release(channel, &release);
  return release;
}

// One value of the kinds that rows and parameters share; 1 for a type
// outside them.
int write_scalar(CHANLSYS *channel, int32_t type, const void *value)
{
  static const uint16_t no_units = 0;
  switch (type) {
  case VL_INT16_TYPE:
    return CH_write_short(channel, *static_cast<const int16_t *>(value));
  case VL_INT32_TYPE:
    return CH_write_long(channel, *static_cast<const int32_t *>(value));
  case VL_FLOAT32_TYPE:
    return CH_write_float(channel, *static_cast<const float *>(value));
  case VL_FLOAT64_TYPE:
    return CH_write_lfloat(channel, *static_cast<const double *>(value));
  case VL_STRING_TYPE:
    return CH_write_string(channel, value ? static_cast<const char *>(value) : "");
  case VL_DATE_TYPE:
    return CH_write_date(channel, static_cast<const struct tm *>(value));
  case VL_INT64_TYPE:
    return CH_write_int64(channel, *static_cast<const int64_t *>(value));
  case VL_UUID_TYPE:
    return CH_write_uuid(channel, static_cast<const char *>(value));
  case VL_NSTRING_TYPE:
    return CH_write_nstring(channel, value ? static_cast<const uint16_t *>(value) : &no_units);
  default:
    return 1;
  }
}

// Reads one such value into storage of `bytes` bytes.
int read_scalar(CHANLSYS *channel, int32_t type, void *storage, int32_t bytes)
{
  switch (type) {
  case VL_INT16_TYPE:
    return CH_read_short(channel, static_cast<int16_t *>(storage));
  case VL_INT32_TYPE:
    return CH_read_long(channel, static_cast<int32_t *>(storage));
  case VL_FLOAT32_TYPE:
    return CH_read_float(channel, static_cast<float *>(storage));
  case VL_FLOAT64_TYPE:
    return CH_read_lfloat(channel, static_cast<double *>(storage));
  case VL_STRING_TYPE:
    return CH_read_string(channel, static_cast<char *>(storage));
  case VL_DATE_TYPE:
    return CH_read_date(channel, static_cast<struct tm *>(storage));
  case VL_INT64_TYPE:
    return CH_read_int64(channel, static_cast<int64_t *>(storage));
  case VL_UUID_TYPE:
    return CH_read_uuid(channel, static_cast<char *>(storage));
  case VL_NSTRING_TYPE:
    return CH_read_nstring(channel, static_cast<uint16_t *>(storage), bytes / 2);
  default:
    return 1;
  }
}

bool optional_value(int32_t type)
{
  return type == VL_STRING_TYPE || type == VL_NSTRING_TYPE || type == VL_RASTER_TYPE;
}

VL_ERROR_CODE write_value(CHANLSYS *channel, int32_t type, const void *value, int32_t release)
{
  if (!value && !optional_value(type))
    return -66;
  int rc;
  switch (type) {
  case VL_SHAPE_TYPE:
    rc = CH_write_compressed_feature(channel, static_cast<const VL_SHAPE *>(value));
    break;
  case VL_RASTER_TYPE: {
    if (release < rowvalues::kBandListRelease)
      return 0;
    // A written row's raster is an attribute record loaded after the row:
    // it carries no band records.
    const bool attribute = value != nullptr && std::memcmp(value, "AtR", 4) == 0;
    const auto *raster = attribute ? nullptr : static_cast<const VL_ROW_RASTER *>(value);
    const int32_t count = raster && raster->bands ? std::max(raster->num_bands, 0) : 0;
    rc = CH_write_long(channel, count);
    if (rc == 0 && count >= 1)
      rc = CH_write_rasterband_list(channel, raster->bands, count);
    break;
  }
  case VL_XML_TYPE:
    rc = CH_write_xmldoc(channel, static_cast<const VL_XMLDOC *>(value));
    break;
  default:
    rc = write_scalar(channel, type, value);
    if (rc == 1)
      return -107;
    break;
  }
  return rc == 0 ? 0 : -10;
}

VL_ERROR_CODE read_raster(CHANLSYS *channel, VL_ROW_RASTER *raster)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || count < 0 || count > kMaxRowBands)
    return -10;
  const VL_ERROR_CODE reserved = rowvalues::reserve_bands(raster, count);
  if (reserved != 0)
    return reserved;
  raster->num_bands = 0;
  if (count >= 1) {
    int32_t received = count;
    const int rc = CH_read_rasterband_list(channel, raster->bands, &received);
    if (rc == VLS_NO_MEMORY_INTERNAL)
      return rc;
    if (rc != 0 || received != count)
      return -10;
  }
  raster->num_bands = count;
  return 0;
}

VL_ERROR_CODE read_value(CHANLSYS *channel, const VL_COLUMN_DEF &column, void *storage,
                         int32_t release)
{
  int rc;
  switch (column.vlm_type) {
  case VL_SHAPE_TYPE:
    rc = CH_read_compressed_feature(channel, static_cast<VL_SHAPE *>(storage));
    break;
  case VL_RASTER_TYPE:
    return release < rowvalues::kBandListRelease
               ? 0
               : read_raster(channel, static_cast<VL_ROW_RASTER *>(storage));
  case VL_XML_TYPE:
    rc = CH_read_xmldoc(channel, static_cast<VL_XMLDOC *>(storage));
    break;
  default:
    rc = read_scalar(channel, column.vlm_type, storage,
                     VLS_row_value_size(column.vlm_type, column.size));
    if (rc == 1)
      return -107;
    break;
  }
  if (rc == VLS_NO_MEMORY_INTERNAL)
    return rc;
  return rc == 0 ? 0 : -10;
}

bool write_all(int fd, const unsigned char *bytes, int32_t count)
{
  while (count > 0) {
    const ssize_t written = write(fd, bytes, static_cast<size_t>(count));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes += written;
    count -= static_cast<int32_t>(written);
  }
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_write_out_of_band_row(CHANLSYS *channel, const Row_Pointers *row)
{
  if (!channel || !row ||
      (row->num_columns > 0 && (!row->columns || !row->indicators || !row->values)) ||
      (row->num_row_ids > 0 && !row->row_ids))
    return -66;
  if (CH_write_short_array(channel, row->num_columns, row->indicators) != 0)
    return -10;
  for (int16_t r = 0; r < row->num_row_ids; ++r)
    if (CH_write_long(channel, row->row_ids[r]) != 0)
      return -10;
  const int32_t release = peer_release(channel);
  bool has_blob = false;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (is_large_object(type)) {
      has_blob = true;
      continue;
    }
    if (row->indicators[c] != VL_IND_VALUE)
      continue;
    const VL_ERROR_CODE rc = write_value(channel, type, row->values[c], release);
    if (rc != 0)
      return rc;
  }
  if (CH_flush(channel) != 0)
    return -10;
  return has_blob ? -3004 : 0;
}

extern "C" VL_ERROR_CODE VLS_read_out_of_band_row(CHANLSYS *channel, Row_Pointers *row,
                                                  int32_t reset_pointers)
{
  (void)reset_pointers; // values are always read into the row's own storage
  if (!channel || !row ||
      (row->num_columns > 0 &&
       (!row->columns || !row->indicators || !row->values || !row->storage)) ||
      (row->num_row_ids > 0 && !row->row_ids))
    return -66;
  int16_t count = row->num_columns;
  if (CH_read_short_array(channel, &count, row->indicators) != 0 || count != row->num_columns)
    return -10;
  for (int16_t r = 0; r < row->num_row_ids; ++r)
    if (CH_read_long(channel, &row->row_ids[r]) != 0)
      return -10;
  const int32_t release = peer_release(channel);
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const VL_COLUMN_DEF &column = row->columns[c];
    if (is_large_object(column.vlm_type))
      continue;
    if (row->indicators[c] == VL_IND_NULL) {
      row->values[c] = nullptr;
      continue;
    }
    if (row->indicators[c] != VL_IND_VALUE)
      continue;
    if (!row->storage[c])
      return -66;
    const VL_ERROR_CODE rc = read_value(channel, column, row->storage[c], release);
    if (rc != 0)
      return rc;
    row->values[c] = row->storage[c];
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_write_direct_blob(CHANLSYS *channel, const VL_BLOB_INFO *blob)
{
  if (!channel || !blob || blob->blob_length < 0 || (blob->blob_length > 0 && !blob->blob_buffer))
    return -66;
  int32_t sent = 0;
  for (;;) {
    const int32_t remaining = blob->blob_length - sent;
    const bool last = remaining <= VLS_BLOB_SEGMENT_SIZE;
    const int32_t count = last ? remaining : VLS_BLOB_SEGMENT_SIZE;
    if (CH_write_blob_seg(channel, blob->blob_buffer + sent, count, last ? 1 : 0) != 0)
      return -10;
    sent += count;
    if (last)
      break;
  }
  return CH_write_blob_end(channel, blob->blob_length, 1) == 0 ? 0 : -10;
}

extern "C" VL_ERROR_CODE VLS_read_direct_blob(CHANLSYS *channel, int32_t keep_buffer,
                                              int32_t discard, int32_t fd, VL_BLOB_INFO *blob)
{
  if (!channel || !blob || blob->blob_length < 0 || (keep_buffer != 0 && !blob->blob_buffer))
    return -66;
  const bool in_memory = fd < 0 && discard == 0;
  if (!in_memory && keep_buffer == 0) {
    void *block = std::calloc(1, VLS_BLOB_SEGMENT_SIZE);
    if (!block)
      return VLS_NO_MEMORY_INTERNAL;
    std::free(blob->blob_buffer);
    blob->blob_buffer = static_cast<unsigned char *>(block);
  }
  // A kept block takes segments through a scratch block, as far as it has
  // room, so that a longer value is still read to its end.
  std::unique_ptr<unsigned char[]> scratch;
  if (in_memory && keep_buffer != 0) {
    scratch.reset(new (std::nothrow) unsigned char[VLS_BLOB_SEGMENT_SIZE]);
    if (!scratch)
      return VLS_NO_MEMORY_INTERNAL;
  }
  VL_ERROR_CODE result = 0;
  int32_t received = 0; // bytes of this transfer
  int32_t last = 0;
  int32_t room = 0; // of the block grown here; the caller's block is of unknown size
  while (last == 0) {
    unsigned char *destination = blob->blob_buffer;
    if (scratch) {
      destination = scratch.get();
    } else if (in_memory) {
      const int32_t wanted = segment_room::next(blob->blob_length, room, VLS_BLOB_SEGMENT_SIZE);
      if (wanted == 0)
        return -10;
      if (wanted != room) {
        void *grown = std::realloc(blob->blob_buffer, static_cast<size_t>(wanted));
        if (!grown)
          return VLS_NO_MEMORY_INTERNAL;
        blob->blob_buffer = static_cast<unsigned char *>(grown);
        room = wanted;
      }
      destination = blob->blob_buffer + blob->blob_length;
    }
    int32_t count = 0;
    if (CH_read_blob_seg(channel, destination, VLS_BLOB_SEGMENT_SIZE, &count, &last) != 0 ||
        received > INT32_MAX - count || blob->blob_length > INT32_MAX - count)
      return -10;
    received += count;
    if (scratch) {
      const int32_t kept = std::min(count, std::max(VLS_BLOB_SEGMENT_SIZE - blob->blob_length, 0));
      std::memcpy(blob->blob_buffer + blob->blob_length, scratch.get(), static_cast<size_t>(kept));
      blob->blob_length += kept;
      if (kept < count)
        result = -1;
      continue;
    }
    if (fd >= 0 && discard == 0 && result == 0 && !write_all(fd, destination, count))
      result = -79;
    blob->blob_length += count;
  }
  if (CH_read_blob_end(channel, received, 1) != 0)
    return -10;
  return result;
}

extern "C" VL_ERROR_CODE VLS_write_parameter_data(CHANLSYS *channel, const Row_Pointers *row)
{
  if (!channel || !row || (row->num_params > 0 && (!row->param_defs || !row->param_values)))
    return -65;
  for (int16_t i = 0; i < row->num_params; ++i) {
    const VL_INPUT_VALUE &slot = row->param_values[i];
    const int16_t indicator = slot.indicator ? *slot.indicator : VL_IND_NULL;
    if (CH_write_short(channel, indicator) != 0)
      return -10;
    if (indicator != VL_IND_VALUE)
      continue;
    if (!slot.value)
      return -65;
    const int rc = write_scalar(channel, row->param_defs[i].vlm_type, slot.value);
    if (rc == 1)
      return -107;
    if (rc != 0)
      return -10;
  }
  return CH_flush(channel) == 0 ? 0 : -10;
}

extern "C" VL_ERROR_CODE VLS_read_parameter_data(CHANLSYS *channel, Row_Pointers *row)
{
  if (!channel || !row || (row->num_params > 0 && (!row->param_defs || !row->param_values)))
    return -65;
  for (int16_t i = 0; i < row->num_params; ++i) {
    const VL_INPUT_VALUE &slot = row->param_values[i];
    if (!slot.indicator || !slot.value)
      return -65;
    if (CH_read_short(channel, slot.indicator) != 0)
      return -10;
    if (*slot.indicator != VL_IND_VALUE)
      continue;
    const VL_INPUT_DESC &def = row->param_defs[i];
    const int rc =
        read_scalar(channel, def.vlm_type, slot.value, VLS_row_value_size(def.vlm_type, def.size));
    if (rc == 1)
      return -107;
    if (rc != 0)
      return -10;
  }
  return 0;
}
