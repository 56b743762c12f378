// Appends a stored annotation/CAD value to the feature read from an SDO
// geometry, as a layer query's fetch does, then reads the merged form back
// whole as a client does. The first byte picks the feature: a point, a
// line, or a line with elevations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/sdo/sdo_companion_read.h"
#include "vlm_compressed_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 1 << 16)
    return 0;
  VL_COORDREF *coordref = nullptr;
  if (GkCoordRefCreate(&coordref) != GK_SUCCESS)
    return 0;
  GkShape *made = nullptr;
  if (GkShapeCreate(coordref, &made) != GK_SUCCESS) {
    GkCoordRefFree(coordref);
    return 0;
  }
  VL_SHAPE shape;
  std::memset(&shape, 0, sizeof shape);
  std::memcpy(&shape.geometry, made, sizeof(GkShape));
  std::free(made);
  const VL_POINT points[] = {{1, 2}, {3, 5}, {8, 13}};
  const LFLOAT z[] = {1, 2, 3};
  const int kind = data[0] % 3;
  const int32_t eflags =
      0x08000000 | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD | (kind == 2 ? VL_ENTITY_Z : 0);
  const GK_ERROR_CODE generated =
      kind == 0 ? GkShapeGeneratePoint(1, points, nullptr, nullptr, &shape.geometry)
                : GkShapeGenerateLine(3, 1, nullptr, points, kind == 2 ? z : nullptr, nullptr,
                                      &shape.geometry);
  if (generated == GK_SUCCESS && VLS_feature_compress(&shape, eflags) == 0) {
    const int32_t before = VLS_get_compressed_buffer_size(&shape);
    const auto length = static_cast<int64_t>(size - 1);
    if (db_sqltype_append_cad_tail(&shape, eflags, data + 1, length) == 0 &&
        VLS_get_compressed_buffer_size(&shape) != before + (length > 8 ? length - 8 : 0))
      __builtin_trap(); // the header must cover the tail exactly
    VLS_feature_uncompress(0, &shape);
  }
  VLS_comp_feature_free(&shape);
  GkCoordRefFree(shape.geometry.coordRef);
  GkCoordRefFree(coordref);
  return 0;
}
