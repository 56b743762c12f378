/* Crossing test of two segments without computing the point. */
#include "ops/linsect.h"

#include <algorithm>

#include "ops/point_util.h"

extern "C" int32_t GksSectync(const GkSysPoint *a, const GkSysPoint *b) {
  if (std::min(a[0].x, a[1].x) > std::max(b[0].x, b[1].x) || std::min(a[0].y, a[1].y) > std::max(b[0].y, b[1].y) ||
      std::min(b[0].x, b[1].x) > std::max(a[0].x, a[1].x) || std::min(b[0].y, b[1].y) > std::max(a[0].y, a[1].y))
    return 0;
  /* Exact cross products: the parameters N1/D and N2/D must lie in [0, 1]. */
  const __int128 ax = static_cast<__int128>(a[1].x) - a[0].x, ay = static_cast<__int128>(a[1].y) - a[0].y;
  const __int128 bx = static_cast<__int128>(b[0].x) - b[1].x, by = static_cast<__int128>(b[0].y) - b[1].y;
  const __int128 cx = static_cast<__int128>(b[0].x) - a[0].x, cy = static_cast<__int128>(b[0].y) - a[0].y;
  const __int128 d = ax * by - ay * bx;
  const __int128 n1 = cx * by - bx * cy;
  const __int128 n2 = ax * cy - cx * ay;
  if (d != 0) return gkops::sameSignOrZero(n1, d - n1) && gkops::sameSignOrZero(n2, d - n2) ? 1 : 0;
  return n1 == 0 && n2 == 0 ? 2 : 0;
}
