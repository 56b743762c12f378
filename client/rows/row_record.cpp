// The row record's value storage and the parameter value blocks.
#include "rows/row_values.h"
#include "gk_coordref.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{

void free_value(VL_COLUMN_TYPE type, void *value)
{
  if (value == nullptr)
    return;
  switch (type) {
  case VL_SHAPE_TYPE: {
    // A row's shape owns the coordinate reference its geometry was made with.
    auto *shape = static_cast<VL_SHAPE *>(value);
    GkCoordRefFree(shape->geometry.coordRef);
    shape->geometry.coordRef = nullptr;
    VLS_comp_feature_free(shape);
    break;
  }
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    std::free(static_cast<VL_BLOB_INFO *>(value)->blob_buffer);
    break;
  case VL_RASTER_TYPE: {
    auto *raster = static_cast<VL_ROW_RASTER *>(value);
    if (raster->band_capacity >= 1)
      std::free(raster->bands);
    break;
  }
  case VL_XML_TYPE: {
    auto *doc = static_cast<VL_XMLDOC *>(value);
    if (doc->capacity > 0)
      std::free(doc->text);
    break;
  }
  default:
    break;
  }
  std::free(value);
}

} // namespace

VL_ERROR_CODE rowvalues::reserve_bands(VL_ROW_RASTER *raster, int32_t count)
{
  if (count <= raster->band_capacity)
    return 0;
  auto *bands = static_cast<VL_RASBANDINFO *>(std::calloc(count, sizeof(VL_RASBANDINFO)));
  if (!bands)
    return VLS_NO_MEMORY_INTERNAL;
  if (raster->band_capacity >= 1)
    std::free(raster->bands);
  raster->bands = bands;
  raster->band_capacity = count;
  return 0;
}

extern "C" int32_t VLS_row_value_size(VL_COLUMN_TYPE type, int32_t size)
{
  const int64_t column_size = std::max<int64_t>(size, 0);
  int64_t bytes = 0;
  switch (type) {
  case VL_INT16_TYPE:
    bytes = 2;
    break;
  case VL_INT32_TYPE:
  case VL_FLOAT32_TYPE:
    bytes = 4;
    break;
  case VL_FLOAT64_TYPE:
  case VL_INT64_TYPE:
    bytes = 8;
    break;
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    bytes = sizeof(VL_BLOB_INFO);
    break;
  case VL_STRING_TYPE:
    bytes = std::max<int64_t>(column_size + 1, VLS_ROW_STRING_ROOM);
    break;
  case VL_DATE_TYPE:
    bytes = sizeof(struct tm);
    break;
  case VL_SHAPE_TYPE:
    bytes = sizeof(VL_SHAPE);
    break;
  case VL_RASTER_TYPE:
    bytes = sizeof(VL_ROW_RASTER);
    break;
  case VL_XML_TYPE:
    bytes = sizeof(VL_XMLDOC);
    break;
  case VL_UUID_TYPE:
    bytes = 40;
    break;
  case VL_NSTRING_TYPE:
    bytes = column_size * 4 + 4;
    break;
  default:
    return 0;
  }
  return bytes > INT32_MAX ? 0 : static_cast<int32_t>(bytes);
}

extern "C" void VLS_free_row_pointers(Row_Pointers *row)
{
  if (row == nullptr)
    return;
  if (row->storage != nullptr) {
    for (int16_t i = 0; i < row->num_columns; ++i)
      free_value(row->columns ? row->columns[i].vlm_type : 0, row->storage[i]);
  }
  std::free(row->storage);
  std::free(row->values);
  std::free(row->indicators);
  row->storage = nullptr;
  row->values = nullptr;
  row->indicators = nullptr;
}

extern "C" VL_ERROR_CODE VLS_allocate_row_pointers(Row_Pointers *row, int32_t blob_size)
{
  if (row == nullptr || (row->num_columns > 0 && row->columns == nullptr))
    return -65;
  VLS_free_row_pointers(row);
  const int16_t count = std::max<int16_t>(row->num_columns, 0);
  if (count == 0)
    return 0;
  row->indicators = static_cast<int16_t *>(std::calloc(count, sizeof(int16_t)));
  row->values = static_cast<void **>(std::calloc(count, sizeof(void *)));
  row->storage = static_cast<void **>(std::calloc(count, sizeof(void *)));
  if (!row->indicators || !row->values || !row->storage) {
    VLS_free_row_pointers(row);
    return VLS_NO_MEMORY_INTERNAL;
  }
  for (int16_t i = 0; i < count; ++i) {
    const VL_COLUMN_TYPE type = row->columns[i].vlm_type;
    const int32_t bytes = VLS_row_value_size(type, row->columns[i].size);
    if (bytes == 0) {
      VLS_free_row_pointers(row);
      return -107;
    }
    row->storage[i] = std::calloc(1, static_cast<size_t>(bytes));
    if (row->storage[i] == nullptr) {
      VLS_free_row_pointers(row);
      return VLS_NO_MEMORY_INTERNAL;
    }
    if (rowvalues::is_large_object(type) && blob_size > 0) {
      auto *blob = static_cast<VL_BLOB_INFO *>(row->storage[i]);
      blob->blob_buffer = static_cast<unsigned char *>(std::calloc(1, blob_size));
      if (blob->blob_buffer == nullptr) {
        VLS_free_row_pointers(row);
        return VLS_NO_MEMORY_INTERNAL;
      }
      blob->blob_length = blob_size;
    }
    row->values[i] = row->storage[i];
  }
  return 0;
}

extern "C" void VLS_free_parameter_pointers(Row_Pointers *row)
{
  if (row == nullptr || row->param_values == nullptr)
    return;
  for (int16_t i = 0; i < row->num_params; ++i) {
    std::free(row->param_values[i].value);
    std::free(row->param_values[i].indicator);
  }
  std::free(row->param_values);
  row->param_values = nullptr;
}

extern "C" VL_ERROR_CODE VLS_allocate_parameter_pointers(Row_Pointers *row)
{
  if (row == nullptr)
    return -65;
  if (row->num_params <= 0)
    return 0;
  if (row->param_defs == nullptr)
    return -65;
  VLS_free_parameter_pointers(row);
  row->param_values =
      static_cast<VL_INPUT_VALUE *>(std::calloc(row->num_params, sizeof(VL_INPUT_VALUE)));
  if (row->param_values == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  for (int16_t i = 0; i < row->num_params; ++i) {
    const VL_COLUMN_TYPE type = row->param_defs[i].vlm_type;
    const bool travels = !rowvalues::is_large_object(type) && type != VL_SHAPE_TYPE &&
                         type != VL_RASTER_TYPE && type != VL_XML_TYPE;
    const int32_t bytes = travels ? VLS_row_value_size(type, row->param_defs[i].size) : 0;
    if (bytes == 0) {
      VLS_free_parameter_pointers(row);
      return -107;
    }
    VL_INPUT_VALUE &slot = row->param_values[i];
    slot.value = std::calloc(1, static_cast<size_t>(bytes));
    slot.indicator = static_cast<int16_t *>(std::calloc(1, sizeof(int16_t)));
    if (slot.value == nullptr || slot.indicator == nullptr) {
      VLS_free_parameter_pointers(row);
      return VLS_NO_MEMORY_INTERNAL;
    }
  }
  return 0;
}
