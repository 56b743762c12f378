// A caller's row copied into the value slots of a stream's write, or into
// the buffered row of its insert arrays.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "query/sdo_stream_columns.h"
#include "rows/values/row_values.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_xmldoc.h"

namespace
{

constexpr int32_t kLayerAnnoOrCad = DB_LAYER_ANNOTATION | DB_LAYER_CAD;
constexpr int32_t kLayerNoCompanions = 0x20;
constexpr int32_t kCadValueHead = 8; // the first bytes of the compressed buffer

// A layer of SDO geometries whose annotation and CAD data go to companion
// columns.
bool has_companion_data(const DB_STREAM *stream)
{
  return stream->sdo.on && stream->layer && (stream->layer->eflags & kLayerAnnoOrCad) &&
         !(stream->layer->eflags & kLayerNoCompanions);
}

// The destination of one column's value in this row.
struct Target {
  void *slot;
  int16_t *indicator;
  uint16_t *length;
};

void copy_fixed(Target t, const void *value, size_t size, bool array_mode)
{
  std::memcpy(t.slot, value, size);
  if (array_mode)
    *t.length = static_cast<uint16_t>(size);
}

// At most `size` characters; terminated when there is room (always in a
// one-row slot, whose size is the column's and one).
void copy_string(Target t, const char *value, int32_t size)
{
  const size_t limit = size > 0 ? static_cast<size_t>(size) : 0;
  const size_t n = strnlen(value, limit);
  auto *slot = static_cast<char *>(t.slot);
  std::memcpy(slot, value, n);
  if (n < limit || limit == 0)
    slot[n] = '\0';
  *t.length = static_cast<uint16_t>(n);
}

// At most the column's size in characters, a surrogate pair counting as
// one and never split, and a zero unit.
void copy_nstring(Target t, const uint16_t *value, int32_t size)
{
  const int64_t limit = size > 0 ? size : 0;
  int64_t n = 0;
  for (int64_t characters = 0; characters < limit && value[n] != 0; ++characters) {
    const bool pair = value[n] >= 0xD800 && value[n] <= 0xDBFF && value[n + 1] >= 0xDC00 &&
                      value[n + 1] <= 0xDFFF;
    n += pair ? 2 : 1;
  }
  auto *slot = static_cast<uint16_t *>(t.slot);
  std::memcpy(slot, value, static_cast<size_t>(n) * 2);
  slot[n] = 0;
  *t.length = static_cast<uint16_t>(n * 2);
}

// The shape record over the slot; the slot keeps its own annotation room,
// which receives the caller's annotation text.
void copy_shape(DB_STREAM *stream, Target t, const VL_SHAPE *shape)
{
  auto *slot = static_cast<VL_SHAPE *>(t.slot);
  VL_ANNO *own = slot->anno;
  *slot = *shape;
  slot->anno = own;
  if (own) {
    std::memset(own->text, 0, sizeof own->text);
    if (shape->anno)
      std::snprintf(own->text, sizeof own->text, "%s", shape->anno->text);
    if (stream->sdo.on)
      stream->companions.anno_text = own->text;
  }
}

int32_t set_companion_indicator(DB_STREAM *stream, int32_t index, int16_t value)
{
  if (index >= 0)
    stream->row_values.indicators[index] = value;
  return 0;
}

void companions_null(DB_STREAM *stream)
{
  set_companion_indicator(stream, stream->companions.cad_index, -1);
  set_companion_indicator(stream, stream->companions.text_index, -1);
}

// The CAD tail of a shape without annotation must carry the mark after its
// first varLONG; a copy is checked so the caller's buffer is only read.
int32_t cad_tail_marked(DB_STREAM *stream, const unsigned char *tail, int32_t length, bool *marked)
{
  DB_ANNO_COMPANIONS &c = stream->companions;
  if (c.scratch_capacity < length) {
    void *grown = std::realloc(c.scratch, static_cast<size_t>(length));
    if (!grown)
      return -12;
    c.scratch = static_cast<unsigned char *>(grown);
    c.scratch_capacity = length;
  }
  std::memcpy(c.scratch, tail, static_cast<size_t>(length));
  // A varLONG takes at most five bytes; the word needs four more.
  int32_t first = 0;
  const unsigned char *after = c.scratch;
  if (length >= 1) {
    int32_t used = 0;
    while (used < length && used < 5 && (c.scratch[used] & 0x80))
      ++used;
    if (used < length)
      after = VLS_decode_varLONG(c.scratch, &first);
  }
  const int64_t offset = after - c.scratch;
  uint32_t word = 0;
  *marked = after != c.scratch && offset + 4 <= length &&
            (std::memcpy(&word, after, 4), word == DB_CAD_MARK);
  return 0;
}

// The companion columns of the row: the CAD value's length and indicator
// from the shape's annotation/CAD tail, the annotation text into its slot.
int32_t fill_companions(DB_STREAM *stream, const VL_SHAPE *shape)
{
  DB_ANNO_COMPANIONS &c = stream->companions;
  DB_ROW_VALUES &values = stream->row_values;
  if (!shape) {
    companions_null(stream);
    return 0;
  }
  const unsigned char *tail = nullptr;
  int32_t length = 0;
  if (int32_t status = VLS_get_compressed_anno_cad(shape, &tail, &length); status != 0)
    return status;
  c.cad_tail = tail;
  if (VLS_comp_feature_has_anno(shape)) {
    c.cad_length = length > 0 ? length + kCadValueHead : 0;
    set_companion_indicator(stream, c.cad_index, length > 0 ? 0 : -1);
  } else if (length > 0) {
    bool marked = false;
    if (int32_t status = cad_tail_marked(stream, tail, length, &marked); status != 0)
      return status;
    if (!marked) {
      // Not CAD data this layer can store: neither companion has a value.
      c.cad_tail = nullptr;
      c.cad_length = 0;
      companions_null(stream);
      return 0;
    }
    c.cad_length = length + kCadValueHead;
    set_companion_indicator(stream, c.cad_index, 0);
  } else {
    c.cad_length = 0;
    set_companion_indicator(stream, c.cad_index, -1);
  }
  if (c.text_index >= 0) {
    if (c.anno_text && c.anno_text[0] != '\0') {
      auto *slot = static_cast<char *>(values.slots[c.text_index]);
      std::snprintf(slot, DB_ANNO_TEXT_SLOT_SIZE, "%s", c.anno_text);
      values.lengths[c.text_index] = static_cast<uint16_t>(std::strlen(slot));
      values.indicators[c.text_index] = 0;
    } else {
      values.indicators[c.text_index] = -1;
    }
  }
  return 0;
}

} // namespace

int32_t S_copy_row_data(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                        int32_t array_mode)
{
  DB_ROW_VALUES &rv = stream->row_values;
  DB_INSERT_ARRAY &array = stream->insert_array;
  const bool companions = has_companion_data(stream);
  if (companions) {
    stream->companions.cad_tail = nullptr;
    stream->companions.cad_length = 0;
    stream->companions.anno_text = nullptr;
  }
  const int32_t row = array_mode ? array.rows_buffered : 0;
  const VL_SHAPE *copied_shape = nullptr;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    const VL_COLUMN_DEF &column = rv.columns[k];
    Target t{rv.slots[k], array_mode ? &array.indicators[k][row] : &rv.indicators[k],
             array_mode ? &array.lengths[k][row] : &rv.lengths[k]};
    const bool sdo_shape = stream->sdo.on && k == stream->sdo.column;
    if (column.vlm_type < VL_INT16_TYPE || column.vlm_type > VL_NCLOB_TYPE) {
      VLS_print_vlmerr(stream->instance->log, 0, "S_copy_row_data::Invalid column data type (%d)\n",
                       column.vlm_type);
      return -114;
    }
    if (indicators[k] == VL_IND_NULL) {
      *t.indicator = -1;
      if (array_mode)
        *t.length = 0;
      if (sdo_shape) {
        if (int32_t status = db_sqltype_set_indicator(stream, -1, row); status != 0)
          return status;
      }
      continue;
    }
    *t.indicator = 0;
    if (sdo_shape) {
      if (int32_t status = db_sqltype_set_indicator(stream, 0, row); status != 0)
        return status;
    }
    const void *value = values[k];
    switch (column.vlm_type) {
    case VL_INT16_TYPE:
      copy_fixed(t, value, 2, array_mode);
      break;
    case VL_INT32_TYPE:
    case VL_FLOAT32_TYPE:
      copy_fixed(t, value, 4, array_mode);
      break;
    case VL_FLOAT64_TYPE:
      copy_fixed(t, value, 8, array_mode);
      break;
    case VL_BLOB_TYPE:
    case VL_CLOB_TYPE:
    case VL_NCLOB_TYPE:
      copy_fixed(t, value, sizeof(VL_BLOB_INFO), array_mode);
      break;
    case VL_RASTER_TYPE:
      copy_fixed(t, value, sizeof(VL_RASTERATTR), array_mode);
      break;
    case VL_XML_TYPE:
      // An array element holds the document id alone.
      if (array_mode)
        copy_fixed(t, &static_cast<const VL_XMLDOC *>(value)->doc_id, 4, true);
      else
        copy_fixed(t, value, sizeof(VL_XMLDOC), false);
      break;
    case VL_UUID_TYPE:
      copy_fixed(t, value, 38, array_mode);
      break;
    case VL_STRING_TYPE:
      copy_string(t, static_cast<const char *>(value), column.size);
      break;
    case VL_NSTRING_TYPE:
      copy_nstring(t, static_cast<const uint16_t *>(value), column.size);
      break;
    case VL_DATE_TYPE:
      db_vlm_date_to_dbms(*static_cast<const struct tm *>(value), static_cast<uint8_t *>(t.slot));
      *t.length = DB_DATE_SIZE;
      break;
    case VL_INT64_TYPE: {
      int64_t number;
      std::memcpy(&number, value, sizeof number);
      db_int64_to_varnumber(number, static_cast<uint8_t *>(t.slot));
      *t.length = DB_VARNUM_SIZE;
      break;
    }
    case VL_SHAPE_TYPE:
      copied_shape = static_cast<const VL_SHAPE *>(value);
      if (array_mode)
        *t.length = 4;
      else
        copy_shape(stream, t, copied_shape);
      break;
    }
  }
  if (companions && stream->companions.on)
    return fill_companions(stream, copied_shape);
  return 0;
}
