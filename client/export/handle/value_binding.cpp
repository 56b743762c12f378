// The value buffers of one record: made by column type, bound to the
// handle's columns, and freed.
#include "export/handle/vlmx_handle.h"

#include "export/handle/schema_records.h"
#include "export/helpers/column_types.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/rasters/vlmx_rasters.h"

#include "gk_coordref.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

constexpr int32_t kUuidBytes = 40;

// Buffers that belong to the handle and are only lent to a column.
bool borrowed(int32_t type)
{
  return vlmx_type::is_shape(type) || type == vlmx_type::kRaster || type == vlmx_type::kXml;
}

// The size of a column's own buffer; 0 for a borrowed one, -1 for an
// unknown type.
int64_t buffer_size(const VL_COLUMN_DEF &column)
{
  using namespace vlmx_type;
  switch (column.vlm_type) {
  case kInt16:
    return 2;
  case kInt32:
  case kFloat32:
    return 4;
  case kFloat64:
  case kInt64:
    return 8;
  case kString:
    return int64_t{column.size} + 1;
  case kBlob:
  case kClob:
  case kNClob:
    return sizeof(VLMX_BLOB);
  case kDate:
    return sizeof(struct tm);
  case kUuid:
    return kUuidBytes;
  case kNString:
    return 2 * int64_t{column.size} + 6;
  default:
    return borrowed(column.vlm_type) ? 0 : -1;
  }
}

VL_ERROR_CODE make_shape(VL_VLMXINFO *handle)
{
  if (handle->layer.coordref == nullptr && GkCoordRefCreate(&handle->layer.coordref) != 0)
    return -13;
  return vlmx_records::make_shape(handle->layer.coordref, handle->layer.eflags, &handle->shape);
}

bool has_type(const VL_VLMXINFO &handle, int32_t type)
{
  for (int16_t i = 0; i < handle.column_count; ++i)
    if (handle.column_defs[i].vlm_type == type)
      return true;
  return false;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_bind_values(int32_t count, const VL_COLUMN_DEF *columns,
                                                  void **values, VL_SHAPE *shape, void *raster,
                                                  void *xmldoc)
{
  if (count < 1)
    return -6;
  if (columns == nullptr || values == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i)
    if (values[i] != nullptr && !borrowed(columns[i].vlm_type))
      return -6;
  for (int32_t i = 0; i < count; ++i)
    if (buffer_size(columns[i]) < 0)
      return -53;
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = columns[i].vlm_type;
    if (vlmx_type::is_shape(type)) {
      values[i] = shape;
    } else if (type == vlmx_type::kRaster) {
      values[i] = raster;
    } else if (type == vlmx_type::kXml) {
      values[i] = xmldoc;
    } else {
      values[i] = std::calloc(1, static_cast<size_t>(buffer_size(columns[i])));
      if (values[i] == nullptr)
        return -13;
    }
  }
  return 0;
}

extern "C" void VLS_vlmxfile_unbind_all(int32_t count, const VL_COLUMN_DEF *columns, void **values)
{
  for (int32_t i = 0; i < count; ++i) {
    if (borrowed(columns[i].vlm_type)) {
      values[i] = nullptr;
      continue;
    }
    if (values[i] != nullptr && vlmx_type::is_large_object(columns[i].vlm_type))
      VLS_free_blob_info(static_cast<VLMX_BLOB *>(values[i]));
    std::free(values[i]);
    values[i] = nullptr;
  }
}

extern "C" VL_ERROR_CODE VL_vlmxfile_alloc_feature(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  bool columns_known = handle->column_defs != nullptr && handle->column_count > 0;
  if (columns_known && handle->values == nullptr) {
    handle->values = static_cast<void **>(std::calloc(handle->column_count, sizeof(void *)));
    if (handle->values == nullptr)
      return -13;
  }
  if (columns_known && handle->indicators == nullptr) {
    handle->indicators =
        static_cast<int16_t *>(std::malloc(sizeof(int16_t) * handle->column_count));
    if (handle->indicators == nullptr)
      return -13;
    for (int16_t i = 0; i < handle->column_count; ++i)
      handle->indicators[i] = 2;
  }
  if ((handle->has_layer || VL_vlmxinfo_has_spatial_col(handle)) && handle->shape == nullptr) {
    rc = make_shape(handle);
    if (rc != 0)
      return rc;
  }
  if (handle->rascolinfo != nullptr && handle->rascolinfo->coordref == nullptr &&
      GkCoordRefCreate(&handle->rascolinfo->coordref) != 0)
    return -13;
  if (!columns_known)
    return 0;
  if (handle->xmldoc == nullptr && has_type(*handle, vlmx_type::kXml)) {
    handle->xmldoc = static_cast<VL_XMLDOC *>(std::calloc(1, sizeof(VL_XMLDOC)));
    if (handle->xmldoc == nullptr)
      return -13;
    std::memcpy(handle->xmldoc->tag, "XdN", 4);
  }
  VL_RASTERATTR *raster = nullptr;
  if (has_type(*handle, vlmx_type::kRaster) &&
      (rc = VLS_vlmxfile_raster_buffer(handle, &raster)) != 0)
    return rc;
  rc = VLS_vlmxfile_bind_values(handle->column_count, handle->column_defs, handle->values,
                                handle->shape, raster, handle->xmldoc);
  return rc == -6 ? 0 : rc;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_free_blob_buffers(VL_VLMXINFO *handle)
{
  if (handle == nullptr || handle->values == nullptr || handle->column_defs == nullptr)
    return 0;
  for (int16_t i = 0; i < handle->column_count; ++i)
    if (vlmx_type::is_large_object(handle->column_defs[i].vlm_type) && handle->values[i] != nullptr)
      VLS_free_blob_info(static_cast<VLMX_BLOB *>(handle->values[i]));
  return 0;
}
