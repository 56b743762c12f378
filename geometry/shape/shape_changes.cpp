// Change marks of shapes, shared by all threads.
#include <atomic>
#include <cstdint>

#include "shape/gks_changes.h"

namespace
{

constexpr int kBucketBits = 12;

std::atomic<uint64_t> marks[1 << kBucketBits];

std::atomic<uint64_t> &markOf(const GkShape *shape)
{
  const uint64_t address = reinterpret_cast<uintptr_t>(shape);
  return marks[(address * 0x9E3779B97F4A7C15ull) >> (64 - kBucketBits)];
}

} // namespace

extern "C" {

void GksShapeChanged(const GkShape *shape)
{
  markOf(shape).fetch_add(1, std::memory_order_release);
}

uint64_t GksShapeChangeMark(const GkShape *shape)
{
  return markOf(shape).load(std::memory_order_acquire);
}

} // extern "C"
