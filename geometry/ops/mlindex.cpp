/* The dart index of path connection, built in the caller's segment array:
   every segment once in each direction, sorted by from point, each dart
   linked to the dart that leaves its end point next. */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "ops/mconnect.h"
#include "ops/pcomp.h"

namespace {

struct Plain {
  using Point = GkSysPoint;
  using Segment = GkSegment;
  using Dart = GkDart;
  static int points(const Point &a, const Point &b) { return GksPComp(&a, &b); }
  static int forward(const Dart &a, const Dart &b) { return GksLFComp(&a, &b); }
  static int backward(const Dart &a, const Dart &b) { return GksLBComp(&a, &b); }
};

struct WithZM {
  using Point = GkSysPoint3M;
  using Segment = GkSegment3M;
  using Dart = GkDart3M;
  static int points(const Point &a, const Point &b) { return GksPComp3M(&a, &b); }
  static int forward(const Dart &a, const Dart &b) { return GksLF3MComp(&a, &b); }
  static int backward(const Dart &a, const Dart &b) { return GksLB3MComp(&a, &b); }
};

template <typename T> typename T::Dart reversed(const typename T::Dart &d) {
  typename T::Dart r{};
  r.from = d.to;
  r.to = d.from;
  r.storedDirection = d.storedDirection ? 0 : 1;
  return r;
}

/* Links the darts arriving at one point [first, last) of the to-ordered
   index; false when the junction is degenerate. */
template <typename T> bool linkJunction(typename T::Dart *first, typename T::Dart *last, bool junction) {
  const size_t size = static_cast<size_t>(last - first);
  if (size == 2) {
    std::swap(first[0].link, first[1].link);
    return true;
  }
  if (size < 3 || junction) return true;
  struct Member {
    double angle;
    size_t at;
  };
  /* Sized to the junction, however many segments meet there. */
  std::vector<Member> members(size);
  std::vector<uint32_t> links(size);
  for (size_t k = 0; k < size; ++k) {
    const auto &d = first[k];
    if (T::points(d.from, d.to) == 0) return false;
    members[k] = {std::atan2(static_cast<double>(d.from.y - d.to.y), static_cast<double>(d.from.x - d.to.x)), k};
    links[k] = d.link;
  }
  std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) { return a.angle > b.angle; });
  for (size_t k = 0; k + 1 < size; ++k)
    if (members[k].angle == members[k + 1].angle) return false;
  /* Arriving along one segment leads out along the next one clockwise. */
  for (size_t k = 0; k < size; ++k) first[members[k].at].link = links[members[(k + 1) % size].at];
  return true;
}

template <typename T> int32_t buildIndex(void *array, int32_t n, bool junction, bool unique) {
  using Dart = typename T::Dart;
  if (array == nullptr || n < 1) return 0;
  auto *bytes = static_cast<unsigned char *>(array);
  auto *darts = static_cast<Dart *>(array);
  /* Darts are larger than segments: rewrite from the last one down. */
  for (int32_t i = n - 1; i >= 0; --i) {
    typename T::Segment s;
    std::memcpy(&s, bytes + sizeof s * static_cast<size_t>(i), sizeof s);
    Dart d{};
    const bool swap = T::points(s.from, s.to) < 0;
    d.from = swap ? s.to : s.from;
    d.to = swap ? s.from : s.to;
    d.storedDirection = swap ? 0 : 1;
    std::memcpy(bytes + sizeof d * static_cast<size_t>(i), &d, sizeof d);
  }
  auto forwardLess = [](const Dart &a, const Dart &b) { return T::forward(a, b) < 0; };
  std::stable_sort(darts, darts + n, forwardLess);

  int32_t kept = 0;
  for (int32_t i = 0; i < n;) {
    int32_t j = i + 1;
    while (j < n && T::forward(darts[i], darts[j]) == 0) ++j;
    if (!unique || j - i == 1) darts[kept++] = darts[i];
    i = j;
  }
  for (int32_t i = 0; i < kept; ++i) darts[kept + i] = reversed<T>(darts[i]);
  const int32_t m = 2 * kept;
  if (m == 0) return 0;

  std::stable_sort(darts, darts + m, [](const Dart &a, const Dart &b) { return T::backward(a, b) < 0; });
  for (int32_t i = 0; i < m; ++i) darts[i].link = static_cast<uint32_t>(i);
  for (int32_t i = 0; i < m;) {
    int32_t j = i + 1;
    while (j < m && T::points(darts[i].to, darts[j].to) == 0) ++j;
    if (!linkJunction<T>(darts + i, darts + j, junction)) return 0;
    i = j;
  }
  std::stable_sort(darts, darts + m, forwardLess);
  return m;
}

} // namespace

int32_t GksMLIndex(void *segments, int32_t n, int32_t junction, int32_t unique) {
  try {
    return buildIndex<Plain>(segments, n, junction != 0, unique != 0);
  } catch (const std::bad_alloc &) {
    return 0;
  }
}

int32_t GksMLIndex3M(void *segments, int32_t n, int32_t junction, int32_t unique) {
  try {
    return buildIndex<WithZM>(segments, n, junction != 0, unique != 0);
  } catch (const std::bad_alloc &) {
    return 0;
  }
}
