/* Closed-box tests on system-unit envelopes. */
#ifndef GK_OPS_ENVELOPE_UTIL_H
#define GK_OPS_ENVELOPE_UTIL_H

#include <algorithm>

#include "gk_types.h"

namespace gkops {

inline bool boxesMeet(const GkSysEnvelope &a, const GkSysEnvelope &b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

inline bool boxHolds(const GkSysEnvelope &outer, const GkSysEnvelope &inner) {
  return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.maxx >= inner.maxx && outer.maxy >= inner.maxy;
}

inline bool boxHoldsPoint(const GkSysEnvelope &box, const GkSysPoint &p) {
  return box.minx <= p.x && p.x <= box.maxx && box.miny <= p.y && p.y <= box.maxy;
}

inline void widenBox(GkSysEnvelope &box, const GkSysPoint &p) {
  box.minx = std::min(box.minx, p.x);
  box.miny = std::min(box.miny, p.y);
  box.maxx = std::max(box.maxx, p.x);
  box.maxy = std::max(box.maxy, p.y);
}

inline void widenBox(GkSysEnvelope &box, const GkSysEnvelope &other) {
  box.minx = std::min(box.minx, other.minx);
  box.miny = std::min(box.miny, other.miny);
  box.maxx = std::max(box.maxx, other.maxx);
  box.maxy = std::max(box.maxy, other.maxy);
}

} // namespace gkops

#endif
