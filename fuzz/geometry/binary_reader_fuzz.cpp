// Feeds arbitrary bytes to the stored binary readers (in machine order,
// and with a byte-order mark), and writes back what they accept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gk_binary.h"
#include "gk_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > INT32_MAX) return 0;
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS) return 0;
  int32_t type = 0;
  const int32_t keepInvalid = size > 0 ? data[size - 1] & 1 : 0;
  if (GkShapeFromBinaryByteOrder(data, static_cast<int32_t>(size), &type, shape, keepInvalid) ==
      GK_SUCCESS) {
    int32_t bytes = 0, written = 0;
    if (GkShapeGetBinarySize(shape, &bytes) == GK_SUCCESS) {
      std::vector<uint8_t> out(static_cast<size_t>(bytes));
      GkShapeToBinary(shape, bytes, &written, out.data());
    }
  }
  GkShapeFree(shape);
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS) return 0;
  if (GkShapeFromBinary(data, static_cast<int32_t>(size), &type, shape) == GK_SUCCESS) {
    int32_t bytes = 0, written = 0;
    if (GkShapeGetBinarySize(shape, &bytes) == GK_SUCCESS) {
      std::vector<uint8_t> out(static_cast<size_t>(bytes));
      GkShapeToBinary(shape, bytes, &written, out.data());
    }
  }
  GkShapeFree(shape);
  return 0;
}
