// Feeds arbitrary bytes to the well-known binary reader, and writes back
// what it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gk_shape.h"
#include "gk_wkb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > INT32_MAX) return 0;
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS) return 0;
  int32_t type = 0;
  if (GkShapeFromWkb(data, static_cast<int32_t>(size), &type, shape) == GK_SUCCESS) {
    int32_t bytes = 0, written = 0;
    if (GkShapeGetWkbSize(shape, &bytes) == GK_SUCCESS) {
      std::vector<uint8_t> out(static_cast<size_t>(bytes));
      GkShapeToWkb(shape, bytes, &written, out.data());
    }
  }
  GkShapeFree(shape);
  return 0;
}
