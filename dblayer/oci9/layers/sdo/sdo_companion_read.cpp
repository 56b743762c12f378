#include "layers/sdo/sdo_companion_read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/stream/query_fetch_record.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_stream_section.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kMalformed = -27;
constexpr size_t kLengthBytes = 5; // the header's varLONG
constexpr size_t kFlagsByte = 5;
constexpr size_t kAnnoFlagsByte = 6;
constexpr unsigned char kTailFlags = VLS_COMP_ANNOTATION | VLS_COMP_CAD;
constexpr unsigned char kOneByteLimit = 0x40;

// Column `position` of the query's current arrays, when it is there.
bool column_present(const DB_QUERY_FETCH *fetch, int32_t position, int32_t row)
{
  return fetch && position >= 0 && position < fetch->attribute_columns && row >= 0 &&
         row < fetch->array_size && fetch->indicators && fetch->indicators[position];
}

int32_t read_failure(DB_STREAM *stream)
{
  const DB_ORA_ERROR error = db_sda_oci_error(&stream->attribute);
  VLS_print_vlmerr(stream->instance->log, 0, "S_copy_LOB_feature::OCILobRead error (%d)\n",
                   error.code);
  db_stream_err(stream, error);
  return -51;
}

// The whole stored value of the row's locator into value.
int32_t read_value(DB_STREAM *stream, OCILobLocator *locator, std::vector<uint8_t> &value)
{
  uint32_t length = 0;
  if (db_oci_LOB_get_length(stream->instance, locator, &length) != 0)
    return read_failure(stream);
  try {
    value.resize(length);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (length == 0)
    return 0;
  uint32_t amount = length;
  const int32_t status = db_sda_LOB_read(&stream->attribute, locator, value.data(), length, 1,
                                         &amount, VL_BLOB_TYPE);
  if (status != 0 || amount != length)
    return read_failure(stream);
  return 0;
}

} // namespace

int32_t db_sqltype_append_cad_tail(VL_SHAPE *feature, int32_t eflags, const uint8_t *value,
                                   int64_t length)
{
  // The flag bytes are one-byte varLONGs without sign.
  if (length < VLS_COMP_HEADER_SIZE || value[kAnnoFlagsByte] >= kOneByteLimit)
    return kMalformed;
  const int32_t geometry = VLS_get_compressed_buffer_size(feature);
  if (geometry < VLS_COMP_HEADER_SIZE)
    return kMalformed;
  const int64_t tail = length - VLS_COMP_HEADER_SIZE;
  if (tail == 0)
    return 0;
  const int64_t total = geometry + tail;
  if (total > INT32_MAX)
    return kMalformed;
  if (VLS_comp_feature_alloc_by_size(feature, eflags, static_cast<int32_t>(total)) != 0)
    return -12;
  unsigned char *buffer = feature->compressed;
  std::memcpy(buffer + geometry, value + VLS_COMP_HEADER_SIZE, static_cast<size_t>(tail));
  // The length covers the geometry as read and the stored tail; the tail's
  // flags are the stored header's.
  std::memset(buffer, 0, kLengthBytes);
  VLS_encode_varLONG(static_cast<int32_t>(total - VLS_COMP_HEADER_SIZE), buffer);
  buffer[kFlagsByte] = static_cast<unsigned char>((buffer[kFlagsByte] & ~kTailFlags) |
                                                  (value[kFlagsByte] & kTailFlags));
  buffer[kAnnoFlagsByte] = value[kAnnoFlagsByte];
  return VLS_get_compressed_buffer_size(feature) == total ? 0 : kMalformed;
}

int32_t db_sqltype_merge_cad_value(DB_STREAM *stream, int32_t row, VL_SHAPE *feature)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  const int32_t position = stream->feature_columns.cad_position;
  if (!column_present(fetch, position, row) || fetch->fetch_types[position] != SQLT_BLOB ||
      !fetch->locators[position] || fetch->indicators[position][row] == -1) {
    return 0;
  }
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  std::vector<uint8_t> &value = section->annotation;
  if (int32_t status = read_value(stream, fetch->locators[position][row], value); status != 0)
    return status;
  return db_sqltype_append_cad_tail(feature, stream->layer ? stream->layer->eflags : 0,
                                    value.data(), static_cast<int64_t>(value.size()));
}

void db_sqltype_copy_anno_text(const DB_STREAM *stream, int32_t row, VL_SHAPE *target)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  const int32_t position = stream->feature_columns.text_position;
  if (!target || !target->anno || !column_present(fetch, position, row) || !fetch->values[position])
    return;
  char *text = target->anno->text;
  size_t length = 0;
  if (fetch->indicators[position][row] != -1) {
    const auto size = static_cast<size_t>(fetch->fetch_sizes[position]);
    const char *element = static_cast<const char *>(fetch->values[position]) + row * size;
    length = strnlen(element, std::min(size, sizeof target->anno->text - 1));
    std::memcpy(text, element, length);
  }
  text[length] = '\0';
}
