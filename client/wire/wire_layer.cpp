// Wire forms of the layer record, its statistics, its spatial-index
// statistics and its locks.
#include "vlm_wire.h"
#include "wire_fields.h"

#include <array>
#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

#define LA(member) offsetof(VL_LAYERINFO, member)

// The XDR items run 1..20 in the 3.0 form, 1..22 in the 8.2 form, 1..26 now.
constexpr Field kLayerFields[] = {
    field(4, LA(layer_id), Kind::I32, 1),
    field(8, LA(envelope.minx), Kind::F64, 6),
    field(16, LA(envelope.miny), Kind::F64, 7),
    field(24, LA(envelope.maxx), Kind::F64, 8),
    field(32, LA(envelope.maxy), Kind::F64, 9),
    text(40, LA(description), 64, 64, 2),
    field(104, LA(grid_sizes[0]), Kind::F64, 3),
    field(112, LA(grid_sizes[1]), Kind::F64, 4),
    field(120, LA(grid_sizes[2]), Kind::F64, 5),
    field(128, LA(eflags), Kind::I32, 10),
    text(132, LA(database), 32, 32, 11),
    text(164, LA(owner), 32, 32, 13),
    text(196, LA(table), 160, 160, 12),
    text(356, LA(spatial_column), 32, 32, 14),
    field(388, LA(cdate), Kind::I32, 15),
    field(392, LA(privileges), Kind::I32, 16),
    text(396, LA(layer_config), 32, 32, 17),
    field(428, LA(optimal_array_size), Kind::I32, 18),
    field(432, LA(stats_date), Kind::I32, 19),
    field(436, LA(minimum_id), Kind::U32, 20),
    field(444, LA(layer_mask), Kind::I32, 21),
    field(448, LA(base_layer_id), Kind::I32, 22),
    field(452, LA(zm_extent.minz), Kind::F64, 23),
    field(460, LA(zm_extent.minm), Kind::F64, 24),
    field(468, LA(zm_extent.maxz), Kind::F64, 25),
    field(476, LA(zm_extent.maxm), Kind::F64, 26),
};

#undef LA

constexpr char kLayerTag[4] = {'L', 'a', 'Y', '\0'};

#define LS(member) offsetof(VL_LAYER_STATS, member)

constexpr Field kLayerStatsFields[] = {
    field(0, LS(layer_id), Kind::I32, 1),         field(4, LS(NILs), Kind::I32, 2),
    field(8, LS(POINTs), Kind::I32, 3),           field(12, LS(MultiPOINTs), Kind::I32, 4),
    field(16, LS(LINEs), Kind::I32, 5),           field(20, LS(MultiLINEs), Kind::I32, 6),
    field(24, LS(SIMPLE_LINEs), Kind::I32, 7),    field(28, LS(MultiSIMPLE_LINEs), Kind::I32, 8),
    field(32, LS(AREAs), Kind::I32, 9),           field(36, LS(MultiAREAs), Kind::I32, 10),
    field(40, LS(TotalFeatures), Kind::I32, 11),  field(44, LS(bounds.minx), Kind::F64, 12),
    field(52, LS(bounds.miny), Kind::F64, 13),    field(60, LS(bounds.maxx), Kind::F64, 14),
    field(68, LS(bounds.maxy), Kind::F64, 15),    field(76, LS(lastModified), Kind::I32, 16),
    field(80, LS(minFid), Kind::I32, 17),         field(84, LS(maxFid), Kind::I32, 18),
    field(88, LS(minPoints), Kind::I32, 19),      field(92, LS(maxPoints), Kind::I32, 20),
    field(96, LS(minArea), Kind::F64, 21),        field(104, LS(maxArea), Kind::F64, 22),
    field(112, LS(minLength), Kind::F64, 23),     field(120, LS(maxLength), Kind::F64, 24),
    field(128, LS(averagePoints), Kind::F64, 25), field(136, LS(averageArea), Kind::F64, 26),
    field(144, LS(averageLength), Kind::F64, 27),
};

#undef LS

// Thirteen 32-bit counts in native order, for a grid level at `wire` and
// `host` offsets, numbered from `first_item`.
constexpr int kGridFieldCount = 13;

constexpr std::array<Field, kGridFieldCount> grid_fields(uint16_t wire, size_t host,
                                                         uint8_t first_item)
{
  std::array<Field, kGridFieldCount> fields{};
  for (int i = 0; i < kGridFieldCount; ++i)
    fields[static_cast<size_t>(i)] =
        field(static_cast<uint16_t>(wire + 4 * i), host + 4 * static_cast<size_t>(i), Kind::I32,
              static_cast<uint8_t>(first_item + i));
  return fields;
}

static_assert(sizeof(VL_GRID_STATS) == 4 * kGridFieldCount);

constexpr auto kGridStatsFields = grid_fields(0, 0, 1);

constexpr auto si_stats_fields()
{
  std::array<Field, 3 + 3 * kGridFieldCount> fields{};
  fields[0] = text(0, offsetof(VL_SI_STATS, table), 226, 226, 1);
  fields[1] = text(226, offsetof(VL_SI_STATS, column), 32, 32, 2);
  fields[2] = field(260, offsetof(VL_SI_STATS, nGrids), Kind::I32, 3);
  for (int level = 0; level < 3; ++level) {
    const auto grid = grid_fields(static_cast<uint16_t>(264 + VLS_GRID_STATS_IMAGE_SIZE * level),
                                  offsetof(VL_SI_STATS, grids) +
                                      sizeof(VL_GRID_STATS) * static_cast<size_t>(level),
                                  static_cast<uint8_t>(4 + kGridFieldCount * level));
    for (int i = 0; i < kGridFieldCount; ++i)
      fields[static_cast<size_t>(3 + kGridFieldCount * level + i)] = grid[static_cast<size_t>(i)];
  }
  return fields;
}

constexpr auto kSiStatsFields = si_stats_fields();

#define LL(member) offsetof(VL_LAYER_LOCKS, member)

constexpr Field kLayerLocksFields[] = {
    text(0, LL(username), 36, 36, 1),         field(36, LL(lock_type), Kind::I32, 2),
    field(40, LL(bounds.minx), Kind::F64, 3), field(48, LL(bounds.miny), Kind::F64, 4),
    field(56, LL(bounds.maxx), Kind::F64, 5), field(64, LL(bounds.maxy), Kind::F64, 6),
};

#undef LL

template <size_t n> constexpr int item_count(const Field (&)[n])
{
  return static_cast<int>(n);
}

bool_t xdr_layer_items(XDR *xdrs, VL_LAYERINFO *layer, int items)
{
  return xdrs->x_op == XDR_FREE || xdr_fields(xdrs, kLayerFields, layer, items);
}

} // namespace

extern "C" int32_t VLS_layer_image_size(int32_t form)
{
  switch (form) {
  case VLS_FORM_CURRENT:
    return VLS_LAYER_IMAGE_SIZE;
  case VLS_FORM_83:
    return VLS_LAYER_83_IMAGE_SIZE;
  case VLS_FORM_30:
    return VLS_LAYER_30_IMAGE_SIZE;
  default:
    return 0;
  }
}

extern "C" void VLS_put_layer_image(const VL_LAYERINFO *layer, unsigned char *image)
{
  std::memset(image, 0, VLS_LAYER_IMAGE_SIZE);
  std::memcpy(image, kLayerTag, sizeof kLayerTag);
  put_fields(kLayerFields, layer, image);
}

extern "C" void VLS_get_layer_image(const unsigned char *image, int32_t form, VL_LAYERINFO *layer)
{
  const int32_t size = VLS_layer_image_size(form);
  if (size == 0)
    return;
  get_fields(kLayerFields, image, static_cast<size_t>(size), layer);
  if (form == VLS_FORM_83)
    layer->zm_extent = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  if (form == VLS_FORM_30) {
    layer->layer_mask = 0;
    layer->base_layer_id = 0;
  }
}

extern "C" bool_t xdr_LAYER_30(XDR *xdrs, VL_LAYERINFO *layer)
{
  return xdr_layer_items(xdrs, layer, 20);
}

extern "C" bool_t xdr_LAYER_82(XDR *xdrs, VL_LAYERINFO *layer)
{
  return xdr_layer_items(xdrs, layer, 22);
}

extern "C" bool_t xdr_LAYER(XDR *xdrs, VL_LAYERINFO *layer)
{
  return xdr_layer_items(xdrs, layer, item_count(kLayerFields));
}

extern "C" void VLS_put_layer_stats_image(const VL_LAYER_STATS *stats, unsigned char *image)
{
  std::memset(image, 0, VLS_LAYER_STATS_IMAGE_SIZE);
  put_fields(kLayerStatsFields, stats, image);
}

extern "C" void VLS_get_layer_stats_image(const unsigned char *image, VL_LAYER_STATS *stats)
{
  get_fields(kLayerStatsFields, image, VLS_LAYER_STATS_IMAGE_SIZE, stats);
}

extern "C" bool_t xdr_LAYER_STATS(XDR *xdrs, VL_LAYER_STATS *stats)
{
  return xdrs->x_op == XDR_FREE ||
         xdr_fields(xdrs, kLayerStatsFields, stats, item_count(kLayerStatsFields));
}

extern "C" bool_t xdr_VL_GRID_STATS(XDR *xdrs, VL_GRID_STATS *stats)
{
  return xdrs->x_op == XDR_FREE || xdr_fields(xdrs, kGridStatsFields, stats, kGridFieldCount);
}

extern "C" void VLS_put_si_stats_image(const VL_SI_STATS *stats, unsigned char *image)
{
  std::memset(image, 0, VLS_SI_STATS_IMAGE_SIZE);
  put_fields(kSiStatsFields, stats, image);
}

extern "C" void VLS_get_si_stats_image(const unsigned char *image, VL_SI_STATS *stats)
{
  get_fields(kSiStatsFields, image, VLS_SI_STATS_IMAGE_SIZE, stats);
}

extern "C" bool_t xdr_S_INDEX_STATS(XDR *xdrs, VL_SI_STATS *stats)
{
  return xdrs->x_op == XDR_FREE ||
         xdr_fields(xdrs, kSiStatsFields, stats, static_cast<int>(kSiStatsFields.size()));
}

extern "C" void VLS_put_layer_locks_image(const VL_LAYER_LOCKS *locks, unsigned char *image)
{
  std::memset(image, 0, VLS_LAYER_LOCKS_IMAGE_SIZE);
  put_fields(kLayerLocksFields, locks, image);
}

extern "C" void VLS_get_layer_locks_image(const unsigned char *image, VL_LAYER_LOCKS *locks)
{
  get_fields(kLayerLocksFields, image, VLS_LAYER_LOCKS_IMAGE_SIZE, locks);
}

extern "C" bool_t xdr_VL_LAYER_LOCKS(XDR *xdrs, VL_LAYER_LOCKS *locks)
{
  return xdrs->x_op == XDR_FREE ||
         xdr_fields(xdrs, kLayerLocksFields, locks, item_count(kLayerLocksFields));
}
