// Feeds arbitrary text to the text shape reader, and writes back what it
// accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gk_shape.h"
#include "gk_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS) return 0;
  GK_SQL_TYPE type = 0;
  if (GkShapeFromText(0, text.c_str(), &type, shape) == GK_SUCCESS) {
    int32_t bytes = 0;
    if (GkShapeGetTextSize(shape, &bytes) == GK_SUCCESS) {
      std::vector<char> out(static_cast<size_t>(bytes));
      GkShapeToText(shape, type, bytes, out.data());
    }
  }
  GkShapeFree(shape);
  return 0;
}
