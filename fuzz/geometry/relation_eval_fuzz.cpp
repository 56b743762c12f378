// Runs arbitrary relation code, as it arrives inside a spatial filter,
// against an arbitrary relation of two shapes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ops/relation.h"

namespace {

constexpr GK_SHAPE_KIND kKinds[] = {GK_SHAPE_NIL,  GK_SHAPE_POINT,      GK_SHAPE_LINE,
                                    GK_SHAPE_SIMPLE_LINE, GK_SHAPE_AREA, GK_SHAPE_MULTIAREA};
constexpr size_t kHeader = 2 + 4 + GK_RELATION_CELLS;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < kHeader) return 0;
  const GK_SHAPE_KIND first = kKinds[data[0] % 6], second = kKinds[data[1] % 6];
  const GK_RELATION_WORD word = static_cast<GK_RELATION_WORD>(data[2]) | static_cast<GK_RELATION_WORD>(data[3]) << 8 |
                                static_cast<GK_RELATION_WORD>(data[4]) << 16 |
                                static_cast<GK_RELATION_WORD>(data[5]) << 24;
  int32_t matrix[GK_RELATION_CELLS];
  for (int cell = 0; cell < GK_RELATION_CELLS; ++cell) matrix[cell] = data[6 + cell] % 4 - 1;
  // The code is the rest, ended by the 0 byte a code always carries; kept
  // on the heap at its exact size so a read past it is caught.
  std::vector<GK_RELATION_CODE> code(data + kHeader, data + size);
  code.push_back(0);
  GkEvaluateRelation(first, second, word, matrix, code.data());
  GkCodeRelease(code.data());
  return 0;
}
