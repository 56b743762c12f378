// Seeds of fuzz_vlmdbora_sdo_cad_tail: the stored annotation/CAD values of
// labelled shapes (their header, then their annotation and CAD tail), as
// an SDO layer's writes store them, and a value of only its header.
#include <cstdlib>
#include <cstring>

#include "common/seed_corpus.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"

namespace
{

// The stored value of a line labelled along a placement, with CAD bytes
// when asked; empty when a step fails.
vlm_fuzz::Bytes stored_value(bool with_z, bool with_cad)
{
  vlm_fuzz::Bytes value;
  VL_COORDREF *coordref = nullptr;
  if (GkCoordRefCreate(&coordref) != GK_SUCCESS)
    return value;
  GkShape *made = nullptr;
  VL_SHAPE shape;
  std::memset(&shape, 0, sizeof shape);
  GkShape *placement = nullptr;
  unsigned char cad_bytes[] = {1, 2, 3, 4, 5, 6};
  VL_CAD cad{{'C', 'A', 'D', 0}, sizeof cad_bytes, sizeof cad_bytes, cad_bytes};
  if (GkShapeCreate(coordref, &made) == GK_SUCCESS &&
      GkShapeCreate(coordref, &placement) == GK_SUCCESS) {
    std::memcpy(&shape.geometry, made, sizeof(GkShape));
    std::free(made);
    const VL_POINT points[] = {{10, 20}, {30, 50}, {80, 130}};
    const LFLOAT z[] = {1, 2, 3};
    const VL_POINT along[] = {{12, 25}, {40, 25}};
    const int32_t eflags =
        0x08000000 | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD | (with_z ? VL_ENTITY_Z : 0);
    if (GkShapeGenerateLine(3, 1, nullptr, points, with_z ? z : nullptr, nullptr,
                            &shape.geometry) == GK_SUCCESS &&
        GkShapeGenerateLine(2, 1, nullptr, along, nullptr, nullptr, placement) == GK_SUCCESS &&
        VLS_anno_create(&shape.anno) == 0 && VLS_anno_set_placement(shape.anno, placement) == 0) {
      shape.cad = with_cad ? &cad : nullptr;
      const unsigned char *tail = nullptr;
      int32_t length = 0;
      if (VLS_feature_compress(&shape, eflags) == 0 &&
          VLS_get_compressed_anno_cad(&shape, &tail, &length) == 0) {
        value.assign(shape.compressed, shape.compressed + VLS_COMP_HEADER_SIZE);
        value.insert(value.end(), tail, tail + length);
      }
      shape.cad = nullptr;
    }
    GkShapeFree(placement);
  }
  VLS_comp_feature_free(&shape);
  GkCoordRefFree(shape.geometry.coordRef);
  GkCoordRefFree(coordref);
  return value;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_sdo_cad_tail)
{
  for (uint8_t kind : {0, 1, 2}) {
    const std::string name = "kind" + std::to_string(kind);
    seeds.add(name + "_label", {kind}, stored_value(kind == 2, false));
    seeds.add(name + "_label_cad", {kind}, stored_value(kind == 2, true));
    vlm_fuzz::Bytes header = stored_value(false, false);
    header.resize(VLS_COMP_HEADER_SIZE);
    seeds.add(name + "_header_only", {kind}, header);
  }
}
