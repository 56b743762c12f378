/* Sorting of records by an unsigned 64-bit member `key`. */
#ifndef GK_OPS_KEY_SORT_H
#define GK_OPS_KEY_SORT_H

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace gkops
{

/* Sorts records by their key: one pass scatters them into half to one
   bucket a record by the key's highest bits, then each bucket is sorted
   on its own (keys spread evenly over their range leave one or two
   records a bucket). The order of equal keys is left unspecified. */
template <class T, class A> void sortByKey(std::vector<T, A> &records)
{
  const auto byKey = [](const T &a, const T &b) { return a.key < b.key; };
  if (records.size() < 64) {
    std::sort(records.begin(), records.end(), byKey);
    return;
  }
  uint64_t any = 0;
  for (const T &r : records)
    any |= r.key;
  const int bits = std::clamp(static_cast<int>(std::bit_width(records.size())) - 1, 6, 16);
  const int shift = std::max(0, static_cast<int>(std::bit_width(any)) - bits);
  using Counts = std::vector<uint32_t, typename std::allocator_traits<A>::template rebind_alloc<uint32_t>>;
  Counts start((size_t{1} << bits) + 1, 0);
  for (const T &r : records)
    ++start[static_cast<size_t>(r.key >> shift) + 1];
  for (size_t b = 1; b < start.size(); ++b)
    start[b] += start[b - 1];
  std::vector<T, A> sorted(records.size());
  Counts fill(start.begin(), start.end() - 1);
  for (const T &r : records)
    sorted[fill[static_cast<size_t>(r.key >> shift)]++] = r;
  for (size_t b = 0; b + 1 < start.size(); ++b) {
    const auto first = sorted.begin() + start[b], last = sorted.begin() + start[b + 1];
    if (last - first > 16) {
      std::sort(first, last, byKey);
    } else {
      for (auto it = first + (first != last ? 1 : 0); it < last; ++it)
        for (auto at = it; at > first && byKey(*at, *(at - 1)); --at)
          std::iter_swap(at, at - 1);
    }
  }
  records.swap(sorted);
}

} // namespace gkops

#endif
