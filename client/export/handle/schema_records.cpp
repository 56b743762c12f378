// The layer and XML column records the export handle holds.
#include "export/handle/schema_records.h"

#include "gk_coordref.h"
#include "gk_shape.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape_api.h"

#include <cstdlib>
#include <cstring>

namespace vlmx_records
{

VL_ERROR_CODE make_shape(const VL_COORDREF *coordref, int32_t eflags, VL_SHAPE **shape)
{
  constexpr int32_t kFeaturePoints = 20000;
  auto *made = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  if (made == nullptr)
    return -13;
  GkShape *geometry = nullptr;
  const GK_ERROR_CODE status = GkShapeCreate(coordref, &geometry);
  if (status != GK_SUCCESS) {
    std::free(made);
    return VLS_map_shape_error_to_client(status);
  }
  std::memcpy(&made->geometry, geometry, sizeof(GkShape));
  std::free(geometry);
  *shape = made;
  if ((eflags & VL_ENTITY_ANNOTATION) != 0 && VLS_anno_create(&made->anno) != 0)
    return -13;
  if ((eflags & VL_ENTITY_CAD) != 0) {
    made->cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
    if (made->cad == nullptr)
      return -13;
    VLS_initialize_cad(made->cad);
  }
  VL_ERROR_CODE rc = VLS_comp_feature_alloc(made, kFeaturePoints, eflags, 0);
  return rc == VLS_NO_MEMORY_INTERNAL ? -13 : rc;
}

void free_shape(VL_SHAPE *shape)
{
  if (shape == nullptr)
    return;
  VLS_comp_feature_free(shape);
  GkCoordRefFree(shape->geometry.coordRef);
  std::free(shape);
}

void reset_layer(VL_LAYERINFO *layer)
{
  std::memset(layer, 0, sizeof *layer);
  std::memcpy(layer->tag, "LaY", 4);
  layer->envelope = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  layer->zm_extent = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  layer->minimum_id = 1;
  layer->layer_mask = VL_LAYER_DEFAULT_PRECISION;
}

VL_ERROR_CODE copy_layer(const VL_LAYERINFO &source, VL_LAYERINFO *target)
{
  VL_COORDREF *coordref = nullptr;
  if (source.coordref != nullptr) {
    if (GkCoordRefCreate(&coordref) != 0)
      return -13;
    if (GkCoordRefDuplicate(source.coordref, coordref) != 0) {
      GkCoordRefFree(coordref);
      return -13;
    }
  }
  release_layer(target);
  *target = source;
  target->coordref = coordref;
  return 0;
}

void release_layer(VL_LAYERINFO *layer)
{
  if (layer->coordref != nullptr)
    GkCoordRefFree(layer->coordref);
  layer->coordref = nullptr;
}

VL_XMLCOLUMNINFO *new_xml_column()
{
  auto *column = static_cast<VL_XMLCOLUMNINFO *>(std::calloc(1, sizeof(VL_XMLCOLUMNINFO)));
  if (column != nullptr)
    std::memcpy(column->tag, "XcO", 4);
  return column;
}

VL_XMLINDEXINFO *new_xml_index()
{
  auto *index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
  if (index != nullptr) {
    std::memcpy(index->tag, "XiN", 4);
    index->index_type = VL_XML_INDEX_TEMPLATE;
  }
  return index;
}

void reset_xml_tag(VL_XMLTAGINFO *tag)
{
  std::memset(tag, 0, sizeof *tag);
  std::memcpy(tag->tag, "XaG", 4);
  tag->data_type = 1;
}

void free_xml_column(VL_XMLCOLUMNINFO *column)
{
  if (column == nullptr)
    return;
  if (column->index != nullptr)
    std::free(column->index->tags);
  std::free(column->index);
  std::free(column);
}

} // namespace vlmx_records
