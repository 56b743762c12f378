// Compiles arbitrary relation text, and runs what compiles against a few
// relations so the evaluator accepts every code the compiler writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ops/relation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  GK_RELATION_CODE *code = nullptr;
  if (GkCompareCompile(text.c_str(), &code) != GK_SUCCESS) {
    if (code != nullptr) std::abort();
    return 0;
  }
  const int32_t empty[GK_RELATION_CELLS] = {-1, -1, -1, -1, -1, -1, -1, -1, 2};
  const int32_t crossing[GK_RELATION_CELLS] = {0, 0, 1, 0, 1, 1, 1, 1, 2};
  const int32_t overlapping[GK_RELATION_CELLS] = {1, 1, 1, 1, 2, 2, 1, 2, 2};
  for (const int32_t *matrix : {empty, crossing, overlapping})
    if (GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_LINE, 0x8000 | 0x84, matrix, code) < 0) std::abort();
  GkCodeRelease(code);
  std::free(code);
  return 0;
}
