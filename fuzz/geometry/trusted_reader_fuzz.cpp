// Feeds arbitrary bytes to the trusted area reader.
#include <cstddef>
#include <cstdint>

#include "gk_binary.h"
#include "gk_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > INT32_MAX) return 0;
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS) return 0;
  GkShapePolygonFromTrustedBinary(data, static_cast<int32_t>(size), shape);
  GkShapeFree(shape);
  return 0;
}
