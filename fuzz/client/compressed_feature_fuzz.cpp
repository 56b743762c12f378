// Feeds arbitrary bytes to the compressed feature decoder, with annotation
// and CAD records to receive every block, and compresses what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vlm_compressed_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // The first two bytes give the point count that travels beside the buffer.
  if (size < 2 || size > (1u << 20))
    return 0;
  VL_SHAPE shape{};
  std::memcpy(shape.geometry.tag, "HiL", 4);
  shape.geometry.numPoints = data[0] | data[1] << 8;
  shape.compressed_capacity = static_cast<int32_t>(size - 2);
  shape.compressed = static_cast<unsigned char *>(std::malloc(size - 2 + 1));
  std::memcpy(shape.compressed, data + 2, size - 2);
  VLS_anno_create(&shape.anno);
  shape.cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
  if (VLS_feature_uncompress(0, &shape) == 0) {
    const unsigned char *start = nullptr;
    int32_t length = 0;
    VLS_get_cad_buffer(&shape, &start, &length);
    VLS_feature_compress(&shape,
                         VL_ENTITY_Z | VL_ENTITY_MEASURES | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD);
  }
  VLS_comp_feature_free(&shape);
  return 0;
}
