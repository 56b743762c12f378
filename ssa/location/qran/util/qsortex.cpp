#include "qran_sort.h"

#include <cstdint>
#include <utility>

namespace
{

constexpr size_t kSelectionLimit = 8;
// Each range pushed is at most half of the one it came from.
constexpr size_t kStackDepth = 64;

struct Range {
  uint8_t *low;
  uint8_t *high; // the last element
};

void SwapBytes(uint8_t *a, uint8_t *b, size_t width)
{
  if (a == b)
    return;
  for (size_t i = 0; i < width; ++i)
    std::swap(a[i], b[i]);
}

// Moves the largest element to the end, shrinking the range each time.
void SelectionSort(uint8_t *low, uint8_t *high, size_t width, QRANCompareFunc compare,
                   void *context)
{
  while (high > low) {
    uint8_t *largest = low;
    for (uint8_t *p = low + width; p <= high; p += width)
      if (compare(p, largest, context) > 0)
        largest = p;
    SwapBytes(largest, high, width);
    high -= width;
  }
}

// Partitions about the middle element; the pivot's final place.
uint8_t *Partition(uint8_t *low, uint8_t *high, size_t width, QRANCompareFunc compare,
                   void *context)
{
  const size_t size = static_cast<size_t>(high - low) / width + 1;
  SwapBytes(low + (size / 2) * width, low, width);
  uint8_t *up = low;
  uint8_t *down = high + width;
  for (;;) {
    do
      up += width;
    while (up <= high && compare(up, low, context) <= 0);
    do
      down -= width;
    while (down > low && compare(down, low, context) >= 0);
    if (down < up)
      break;
    SwapBytes(up, down, width);
  }
  SwapBytes(low, down, width);
  return down;
}

} // namespace

extern "C" void qsortex(void *base, size_t count, size_t width, QRANCompareFunc compare,
                        void *context)
{
  if (count < 2 || width == 0 || base == nullptr || compare == nullptr)
    return;
  Range stack[kStackDepth];
  size_t depth = 0;
  auto *first = static_cast<uint8_t *>(base);
  Range range{first, first + (count - 1) * width};
  for (;;) {
    const size_t size = static_cast<size_t>(range.high - range.low) / width + 1;
    if (size <= kSelectionLimit) {
      SelectionSort(range.low, range.high, width, compare, context);
    } else {
      uint8_t *pivot = Partition(range.low, range.high, width, compare, context);
      if (pivot == range.low) {
        range.low = pivot + width;
        continue;
      }
      if (pivot == range.high) {
        range.high = pivot - width;
        continue;
      }
      const Range left{range.low, pivot - width};
      const Range right{pivot + width, range.high};
      const bool left_larger = pivot - range.low > range.high - pivot;
      stack[depth++] = left_larger ? left : right;
      range = left_larger ? right : left;
      continue;
    }
    if (depth == 0)
      return;
    range = stack[--depth];
  }
}
