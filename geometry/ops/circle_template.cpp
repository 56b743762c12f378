/* The circle template and arcs built from it. */
#include "ops/gmath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ops/point_util.h"

using gkops::roundUnit;

namespace {

int32_t angleKey(long double angle) { return static_cast<int32_t>(angle * GK_ANGLE_KEY_SCALE); }

/* The key of the direction from centre to p. The double angle decides it
   unless its scaled value lies within 1e-5 of a whole key, which is far
   more than the double's error: then the extended angle does. */
int32_t angleKeyOf(const GkSysPoint &p, const GkSysPoint &centre) {
  const int64_t dx = p.x - centre.x, dy = p.y - centre.y;
  const double scaled = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * GK_ANGLE_KEY_SCALE;
  const double fraction = std::fabs(scaled - std::trunc(scaled));
  if (fraction > 1e-5 && fraction < 1 - 1e-5) return static_cast<int32_t>(scaled);
  return angleKey(std::atan2(static_cast<long double>(dy), static_cast<long double>(dx)));
}

/* Last template index whose key is <= key, 0 when none; the keys rise
   with the index. */
int32_t entryAtOrBefore(const GkCircleTemplate &tmpl, int32_t key) {
  int32_t low = 1, high = tmpl.count; /* first index above 0 whose key is > key */
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (tmpl.entries[mid].key <= key) low = mid + 1;
    else high = mid;
  }
  return low - 1;
}

bool within(const GkSysPoint &a, const GkSysPoint &b, int64_t spacing) {
  return std::llabs(a.x - b.x) < spacing && std::llabs(a.y - b.y) < spacing;
}

} // namespace

extern "C" {

GK_ERROR_CODE GksGenerateCircleTemplate(GkCircleTemplate *tmpl) {
  const int32_t n = tmpl->count;
  if (n < 8 || n % 4 != 0) return GK_FAILURE;
  constexpr long double pi = std::numbers::pi_v<long double>;
  const int32_t quarter = n / 4;
  for (int32_t k = 0; k < quarter; ++k) {
    const long double a = 2 * pi * k / n;
    const long double angles[4] = {a - pi, a - pi / 2, a, a + pi / 2};
    for (int q = 0; q < 4; ++q) {
      GkCircleTemplateEntry &e = tmpl->entries[k + q * quarter];
      e.key = angleKey(angles[q]);
      e.sine = static_cast<double>(std::sin(angles[q]));
      e.cosine = static_cast<double>(std::cos(angles[q]));
    }
  }
  return GK_SUCCESS;
}

int32_t GksTemplateArcSegment(const GkSysPoint *start, const GkSysPoint *end, const GkSysPoint *centre, double radius,
                              const GkCircleTemplate *tmpl, GkSysPoint *out) {
  const int64_t spacing = std::clamp<int64_t>(static_cast<int64_t>(radius / 2), 1, 8);
  out[0] = *start;
  out[1] = *end;

  const int32_t firstKey = tmpl->entries[0].key;
  auto keyFor = [&](const GkSysPoint &p) {
    const int32_t key = angleKeyOf(p, *centre);
    return key == -firstKey ? firstKey : key;
  };
  const int32_t k1 = keyFor(*start);
  const int32_t k2 = gkops::samePoint(*start, *end) ? k1 : keyFor(*end);
  const int32_t i1 = entryAtOrBefore(*tmpl, k1);
  int32_t i2 = entryAtOrBefore(*tmpl, k2);
  if (i1 == i2 && k1 < k2) return 2;
  if (i2 < i1 || (i1 == i2 && k1 >= k2)) i2 += tmpl->count;

  int32_t written = 1;
  for (int32_t i = i1 + 1; i <= i2; ++i) {
    const GkCircleTemplateEntry &e = tmpl->entries[i % tmpl->count];
    out[written] = {roundUnit(centre->x + static_cast<long double>(radius) * e.cosine),
                    roundUnit(centre->y + static_cast<long double>(radius) * e.sine)};
    if (!within(out[written], out[written - 1], spacing)) ++written;
  }
  if (written > 1 && within(out[written - 1], *end, spacing)) --written;
  out[written++] = *end;
  return written;
}

} // extern "C"
