#include "layers/feature_wkb.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "gk_wkb.h"
#include "shape/gks_shape.h"
#include "vlm_compressed_feature.h"
#include "vlm_errlog.h"
#include "vlm_error.h"

namespace
{

struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using WorkShape = std::unique_ptr<GkShape, ShapeFree>;

int32_t failed(const char *format, int32_t geometry_status)
{
  const int32_t status = VLS_map_shape_error_to_client(geometry_status);
  VLS_print_vlmerr(nullptr, 1, format, status);
  return status;
}

// A copy of the record's shape in a work shape of the layer's reference;
// the record's tag is put back as it was.
int32_t work_copy(VL_SHAPE *shape, const VL_COORDREF *coordref, WorkShape *work)
{
  GkShape *created = nullptr;
  if (GK_ERROR_CODE status = GkShapeCreate(coordref, &created); status != GK_SUCCESS)
    return failed("db_feature_to_wkb: Error creating shape, rc = %d.\n\n", status);
  work->reset(created);
  char tag[sizeof shape->geometry.tag];
  std::memcpy(tag, shape->geometry.tag, sizeof tag);
  GksShapeSetActive(&shape->geometry);
  const GK_ERROR_CODE copied = GkShapeDuplicate(&shape->geometry, created);
  std::memcpy(shape->geometry.tag, tag, sizeof tag);
  if (copied != GK_SUCCESS)
    return failed("db_feature_to_wkb: Error duplicating shape, rc = %d.\n\n", copied);
  return 0;
}

} // namespace

extern "C" int32_t db_feature_to_wkb(VL_SHAPE *shape, const VL_COORDREF *coordref,
                                     uint8_t **buffer, int32_t *capacity, int32_t *size)
{
  if (!buffer) {
    VLS_print_vlmerr(nullptr, 1, "db_feature_to_wkb: buffer pointer is NULL.\n\n");
    return -65;
  }
  WorkShape work;
  if (int32_t status = work_copy(shape, coordref, &work); status != 0)
    return status;
  int32_t needed = 0;
  if (GK_ERROR_CODE status = GkShapeGetWkbSize(work.get(), &needed); status != GK_SUCCESS)
    return failed("db_feature_to_wkb: Error getting OGC WKB size, rc = %d.\n\n", status);
  if (!*buffer || *capacity < needed) {
    void *grown = std::realloc(*buffer, static_cast<std::size_t>(needed));
    if (!grown) {
      VLS_print_vlmerr(nullptr, 1,
                       *buffer ? "db_feature_to_wkb: Error reallocating OGC WKB points buffer.\n\n"
                               : "db_feature_to_wkb: Error allocating OGC WKB points buffer.\n\n");
      std::free(*buffer);
      *buffer = nullptr;
      *capacity = 0;
      return -12;
    }
    *buffer = static_cast<uint8_t *>(grown);
    *capacity = needed;
  }
  if (GK_ERROR_CODE status = GkShapeToWkb(work.get(), needed, size, *buffer);
      status != GK_SUCCESS) {
    std::free(*buffer);
    *buffer = nullptr;
    *capacity = 0;
    return failed("db_feature_to_wkb: Error converting shape to OGC WKB, rc = %d.\n\n", status);
  }
  return 0;
}

extern "C" int32_t db_comp_feature_from_wkb(const uint8_t *wkb, int32_t length,
                                            const VL_LAYERINFO *layer, VL_SHAPE *shape)
{
  if (!shape) {
    VLS_print_vlmerr(nullptr, 1,
                     "db_comp_feature_from_wkb: COMPRESSED_FEATURE pointer is NULL.\n\n");
    return -65;
  }
  if (!layer) {
    VLS_print_vlmerr(nullptr, 1, "db_comp_feature_from_wkb: VL_LAYER pointer is NULL.\n\n");
    return -65;
  }
  GkShape *created = nullptr;
  if (GK_ERROR_CODE status = GkShapeCreate(layer->coordref, &created); status != GK_SUCCESS)
    return failed("db_comp_feature_from_wkb: Error creating shape, rc = %d.\n\n", status);
  WorkShape work(created);
  int32_t type = 0;
  if (GK_ERROR_CODE status = GkShapeFromWkb(wkb, length, &type, created); status != GK_SUCCESS)
    return failed("db_comp_feature_from_wkb: Error converting OGC WKB to shape, rc = %d.\n\n",
                  status);

  // The record's earlier shape goes before it is cleared.
  VLS_comp_feature_free(shape);
  GkCoordRefFree(shape->geometry.coordRef);
  std::memset(shape, 0, sizeof *shape);
  if (int32_t status = VLS_comp_feature_alloc(shape, created->numPoints, layer->eflags, 1);
      status != 0) {
    VLS_print_vlmerr(nullptr, 1,
                     "db_comp_feature_from_wkb: Error allocating compressed feature, rc = %d.\n\n",
                     status);
    return status;
  }
  if (GK_ERROR_CODE status = GksShapeMemcpy(&shape->geometry, created); status != GK_SUCCESS) {
    VLS_comp_feature_free(shape);
    return failed(
        "db_comp_feature_from_wkb: Error copying shape to compressed feature, rc = %d.\n\n",
        status);
  }
  if (int32_t status = VLS_feature_compress(shape, layer->eflags); status != 0) {
    VLS_print_vlmerr(nullptr, 1,
                     "db_comp_feature_from_wkb: Error compressing feature, rc = %d.\n\n", status);
    VLS_comp_feature_free(shape);
    return status;
  }
  return 0;
}
