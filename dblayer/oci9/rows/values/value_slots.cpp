// The block of value slots of a stream's row writes.
#include <cstdlib>
#include <ctime>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "rows/values/row_values.h"
#include "vlm_anno.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_xmldoc.h"

namespace
{

int32_t round_up(int64_t bytes)
{
  return static_cast<int32_t>((bytes + DB_SLOT_ALIGNMENT - 1) / DB_SLOT_ALIGNMENT *
                              DB_SLOT_ALIGNMENT);
}

bool layer_has_annotation(const DB_STREAM *stream)
{
  return stream->layer && (stream->layer->eflags & DB_LAYER_ANNOTATION);
}

} // namespace

int32_t db_value_slot_size(const VL_COLUMN_DEF *column, int32_t one_row)
{
  const int64_t size = column->size > 0 ? column->size : 0;
  switch (column->vlm_type) {
  case VL_INT16_TYPE:
    return round_up(2);
  case VL_INT32_TYPE:
  case VL_FLOAT32_TYPE:
    return round_up(4);
  case VL_FLOAT64_TYPE:
    return round_up(8);
  case VL_STRING_TYPE:
    return round_up(size + 1);
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    return round_up(sizeof(VL_BLOB_INFO));
  case VL_DATE_TYPE:
    return round_up(DB_DATE_SIZE);
  case VL_SHAPE_TYPE:
    return round_up(sizeof(VL_SHAPE) + (one_row ? sizeof(VL_ANNO) : 0));
  case VL_RASTER_TYPE:
    return round_up(sizeof(VL_RASTERATTR));
  case VL_XML_TYPE:
    return round_up(sizeof(VL_XMLDOC));
  case VL_INT64_TYPE:
    return round_up(DB_VARNUM_SIZE);
  case VL_UUID_TYPE:
    return round_up(38);
  case VL_NSTRING_TYPE:
    return round_up(size * 4 + 2);
  default:
    return 0;
  }
}

int32_t db_row_values_allocate(DB_STREAM *stream, const VL_COLUMN_DEF *columns, int16_t count,
                               int32_t one_row)
{
  db_row_values_free(stream);
  DB_ROW_VALUES &values = stream->row_values;
  // Room for the two companion columns after the written ones.
  const size_t entries = static_cast<size_t>(count) + 2;
  int64_t total = 0;
  for (int16_t k = 0; k < count; ++k) {
    const int32_t size = db_value_slot_size(&columns[k], one_row);
    if (size == 0)
      return -114;
    total += size;
  }
  const int64_t text_offset = total;
  if (stream->companions.on)
    total += DB_ANNO_TEXT_SLOT_SIZE;
  values.slots = static_cast<void **>(std::calloc(entries, sizeof(void *)));
  values.indicators = static_cast<int16_t *>(std::calloc(entries, sizeof(int16_t)));
  values.lengths = static_cast<uint16_t *>(std::calloc(entries, sizeof(uint16_t)));
  values.block = std::calloc(static_cast<size_t>(total > 0 ? total : 1), 1);
  if (!values.slots || !values.indicators || !values.lengths || !values.block) {
    db_row_values_free(stream);
    return -12;
  }
  auto *at = static_cast<unsigned char *>(values.block);
  for (int16_t k = 0; k < count; ++k) {
    values.slots[k] = at;
    if (one_row && columns[k].vlm_type == VL_SHAPE_TYPE && layer_has_annotation(stream)) {
      auto *shape = static_cast<VL_SHAPE *>(values.slots[k]);
      shape->anno = reinterpret_cast<VL_ANNO *>(at + sizeof(VL_SHAPE));
    }
    at += db_value_slot_size(&columns[k], one_row);
  }
  if (stream->companions.on && stream->companions.text_index >= 0)
    values.slots[stream->companions.text_index] =
        static_cast<unsigned char *>(values.block) + text_offset;
  values.columns = columns;
  values.column_count = count;
  values.block_allocated = 1;
  return 0;
}

void db_row_values_free(DB_STREAM *stream)
{
  DB_ROW_VALUES &values = stream->row_values;
  std::free(values.slots);
  std::free(values.indicators);
  std::free(values.lengths);
  std::free(values.block);
  values.slots = nullptr;
  values.indicators = nullptr;
  values.lengths = nullptr;
  values.block = nullptr;
  values.block_allocated = 0;
  values.column_count = 0;
  values.columns = nullptr;
}
