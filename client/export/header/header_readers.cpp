// Reading the header of every version: the fixed order of 3.0 files and
// the blocks of 8.1 and 9.0 files.
#include "export/header/header_access.h"

#include "export/handle/schema_records.h"

#include "gk_coordref.h"

#include <cstdlib>
#include <memory>

namespace
{

constexpr VL_ERROR_CODE kBadBlock = -156;
constexpr VL_ERROR_CODE kUnhandledBlock = -328;

struct CoordrefFree {
  void operator()(VL_COORDREF *coordref) const
  {
    GkCoordRefFree(coordref);
  }
};
using PendingCoordref = std::unique_ptr<VL_COORDREF, CoordrefFree>;

bool unhandled(int32_t id)
{
  return id == 0x2 || id == 0x4 || id == 0x200 || id == 0x2000;
}

VL_ERROR_CODE read_columns(VL_VLMXINFO *handle)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE rc = VLS_vlmxfile_XDR_read_columndef(handle, &count, &columns);
  if (rc != 0)
    return rc;
  if (handle->values != nullptr) {
    VLS_vlmxfile_unbind_all(handle->column_count, handle->column_defs, handle->values);
    std::free(handle->values);
    handle->values = nullptr;
  }
  std::free(handle->indicators);
  handle->indicators = nullptr;
  std::free(handle->column_defs);
  handle->column_defs = columns;
  handle->column_count = count;
  return 0;
}

// A copy of the pending coordinate reference in place of *target's; none
// when nothing is pending.
VL_ERROR_CODE take_copy(const PendingCoordref &pending, VL_COORDREF **target)
{
  VL_COORDREF *copy = nullptr;
  if (pending != nullptr &&
      (GkCoordRefCreate(&copy) != 0 || GkCoordRefDuplicate(pending.get(), copy) != 0)) {
    GkCoordRefFree(copy);
    return -13;
  }
  if (*target != nullptr)
    GkCoordRefFree(*target);
  *target = copy;
  return 0;
}

VL_ERROR_CODE read_layer(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxfile_XDR_read_layerinfo(handle, &handle->layer);
  if (rc == 0)
    handle->has_layer = 1;
  return rc;
}

VL_ERROR_CODE read_raster_column(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxfile_XDR_read_rascolinfo(handle);
  if (rc == 0)
    handle->has_raster = 1;
  return rc;
}

VL_ERROR_CODE read_xml_column(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxfile_XDR_read_xmlcolinfo(handle);
  if (rc == 0)
    handle->has_xml = 1;
  return rc;
}

// Reads block ids until the end id; `block` reads the block of one id.
template <typename ReadBlock> VL_ERROR_CODE read_blocks(VL_VLMXINFO *handle, ReadBlock block)
{
  for (;;) {
    int32_t id = 0;
    VL_ERROR_CODE rc = VLS_vlmxfile_XDR_rd_hdr_block_ID(handle, &id);
    if (rc != 0)
      return rc;
    handle->blocks_read |= static_cast<uint32_t>(id);
    if (id == VLX_BLOCK_END)
      return 0;
    if (unhandled(id))
      return kUnhandledBlock;
    rc = block(id);
    if (rc != 0)
      return rc;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile30_read_header(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = read_layer(handle);
  if (rc == 0)
    rc = VLS_vlmxfile_XDR_read_coordref(handle, &handle->layer.coordref);
  return rc != 0 ? rc : read_columns(handle);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile81_read_header(VL_VLMXINFO *handle)
{
  if (handle->image.version < 810)
    return -66;
  PendingCoordref pending;
  return read_blocks(handle, [&](int32_t id) -> VL_ERROR_CODE {
    switch (id) {
    case VLX_BLOCK_COLUMN_DEFS:
      return read_columns(handle);
    case VLX_BLOCK_COORDREF: {
      VL_COORDREF *read = pending.release();
      VL_ERROR_CODE rc = VLS_vlmxfile_XDR_read_coordref(handle, &read);
      pending.reset(read);
      return rc;
    }
    case VLX_BLOCK_LAYER: {
      VL_ERROR_CODE rc = read_layer(handle);
      return rc != 0 ? rc : take_copy(pending, &handle->layer.coordref);
    }
    case VLX_BLOCK_RASTER_COLUMN: {
      VL_ERROR_CODE rc = read_raster_column(handle);
      return rc != 0 ? rc : take_copy(pending, &handle->rascolinfo->coordref);
    }
    case VLX_BLOCK_XML_COLUMN:
      return read_xml_column(handle);
    default:
      return kBadBlock;
    }
  });
}

extern "C" VL_ERROR_CODE VLS_vlmxfile90_read_header(VL_VLMXINFO *handle)
{
  if (handle->image.version < 900)
    return -66;
  int32_t previous = 0;
  return read_blocks(handle, [&](int32_t id) -> VL_ERROR_CODE {
    int32_t before = previous;
    previous = id;
    switch (id) {
    case VLX_BLOCK_COLUMN_DEFS:
      return read_columns(handle);
    case VLX_BLOCK_LAYER:
      return read_layer(handle);
    case VLX_BLOCK_RASTER_COLUMN:
      return read_raster_column(handle);
    case VLX_BLOCK_XML_COLUMN:
      return read_xml_column(handle);
    case VLX_BLOCK_COORDREF:
      if (before == VLX_BLOCK_LAYER)
        return VLS_vlmxfile_XDR_read_coordref(handle, &handle->layer.coordref);
      if (before == VLX_BLOCK_RASTER_COLUMN)
        return VLS_vlmxfile_XDR_read_coordref(handle, &handle->rascolinfo->coordref);
      return kBadBlock;
    default:
      return kBadBlock;
    }
  });
}

extern "C" VL_ERROR_CODE VL_vlmxfile_read_header(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  if (handle->image.version >= 900)
    return VLS_vlmxfile90_read_header(handle);
  if (handle->image.version >= 810)
    return VLS_vlmxfile81_read_header(handle);
  return VLS_vlmxfile30_read_header(handle);
}
