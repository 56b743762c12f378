// A band's colour map as a big-endian block.
#include "raster/blocks/block_allocation.h"
#include "raster/blocks/block_bytes.h"
#include "vlm_errlog.h"
#include "vlm_raster_blocks.h"

#include <cstdio>

using namespace band_block;

namespace
{

constexpr int64_t kHead = 16; // length, type, data type, count

int64_t entry_count(const VL_RASCOLORMAP &colormap)
{
  const int64_t components = colormap.colormap_type == VLS_COLORMAP_RGBA ? 4 : 3;
  return components * colormap.count;
}

int32_t entry_width(const VL_RASCOLORMAP &colormap)
{
  return colormap.data_type == VLS_COLORMAP_SHORT ? 2 : 1;
}

bool counts_valid(const VL_RASCOLORMAP &colormap)
{
  return colormap.count >= 1 &&
         (colormap.data_type == VLS_COLORMAP_BYTE || colormap.data_type == VLS_COLORMAP_SHORT);
}

VL_RASCOLORMAP *refused()
{
  VLS_print_debug(stderr, "VLS_rasterband_colormap_deserialize: invalid length.\n");
  return nullptr;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasterband_colormap_serialize(const VL_RASCOLORMAP *colormap,
                                                           void **block, int32_t *length)
{
  if (colormap == nullptr || block == nullptr || length == nullptr || colormap->entries == nullptr)
    return -65;
  *block = nullptr;
  *length = 0;
  if (!counts_valid(*colormap))
    return -66;
  const int64_t entries = entry_count(*colormap);
  const int64_t size = kHead + entries * entry_width(*colormap);
  if (VL_ERROR_CODE rc = allocate(size, block, length); rc != 0)
    return rc;
  Writer out(static_cast<unsigned char *>(*block));
  out.u32(static_cast<uint32_t>(size));
  out.i32(colormap->colormap_type);
  out.i32(colormap->data_type);
  out.i32(colormap->count);
  if (colormap->data_type == VLS_COLORMAP_SHORT) {
    const auto *shorts = static_cast<const uint16_t *>(colormap->entries);
    for (int64_t i = 0; i < entries; ++i)
      out.u16(shorts[i]);
  } else {
    out.bytes(colormap->entries, entries);
  }
  *length = static_cast<int32_t>(size);
  return 0;
}

extern "C" VL_RASCOLORMAP *VLS_rasterband_colormap_deserialize(const void *block, int32_t length)
{
  if (block == nullptr)
    return nullptr;
  Reader in(block, length);
  uint32_t stated = 0;
  VL_RASCOLORMAP head{};
  if (!in.u32(&stated) || stated > static_cast<uint32_t>(length))
    return refused();
  if (!in.i32(&head.colormap_type) || !in.i32(&head.data_type) || !in.i32(&head.count) ||
      !counts_valid(head))
    return refused();
  const int64_t entries = entry_count(head);
  if (entries * entry_width(head) != in.left())
    return refused();
  auto *colormap = static_cast<VL_RASCOLORMAP *>(std::calloc(1, sizeof(VL_RASCOLORMAP)));
  if (colormap == nullptr)
    return nullptr;
  *colormap = head;
  colormap->entries = std::malloc(static_cast<size_t>(entries * entry_width(head)));
  if (colormap->entries == nullptr) {
    VLS_rasterband_colormap_free(colormap);
    return nullptr;
  }
  if (head.data_type == VLS_COLORMAP_SHORT) {
    auto *shorts = static_cast<uint16_t *>(colormap->entries);
    for (int64_t i = 0; i < entries; ++i)
      in.u16(&shorts[i]);
  } else {
    in.bytes(colormap->entries, entries);
  }
  return colormap;
}

extern "C" int64_t VLS_rasterband_colormap_bytes(const VL_RASCOLORMAP *colormap)
{
  return entry_count(*colormap) * entry_width(*colormap);
}

extern "C" void VLS_rasterband_colormap_free(VL_RASCOLORMAP *colormap)
{
  if (colormap == nullptr)
    return;
  std::free(colormap->entries);
  std::free(colormap);
}
