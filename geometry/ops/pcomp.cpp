/* Point, segment and sort-key comparators. */
#include "ops/pcomp.h"

namespace {

int compare(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int comparePoints(const GkSysPoint &a, const GkSysPoint &b) {
  const int c = compare(a.x, b.x);
  return c != 0 ? c : compare(a.y, b.y);
}

int comparePoints3M(const GkSysPoint3M &a, const GkSysPoint3M &b, int32_t mask) {
  int c = compare(a.x, b.x);
  if (c == 0) c = compare(a.y, b.y);
  if (c == 0 && (mask & GK_COMPARE_Z)) c = compare(a.z, b.z);
  if (c == 0 && (mask & GK_COMPARE_M)) c = compare(a.m, b.m);
  return c;
}

template <class P> struct SegmentKey {
  P from;
  P to;
};

int compareKeys(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

double keyOf(const void *record) { return *static_cast<const double *>(record); }

} // namespace

extern "C" {

int GksPComp(const void *a, const void *b) {
  return comparePoints(*static_cast<const GkSysPoint *>(a), *static_cast<const GkSysPoint *>(b));
}

int GksPComp3M(const void *a, const void *b) {
  return comparePoints3M(*static_cast<const GkSysPoint3M *>(a), *static_cast<const GkSysPoint3M *>(b),
                         GK_COMPARE_Z | GK_COMPARE_M);
}

int GksPCompMask(const void *a, const void *b, int32_t mask) {
  return comparePoints3M(*static_cast<const GkSysPoint3M *>(a), *static_cast<const GkSysPoint3M *>(b), mask);
}

int GksLFComp(const void *a, const void *b) {
  const auto &sa = *static_cast<const SegmentKey<GkSysPoint> *>(a);
  const auto &sb = *static_cast<const SegmentKey<GkSysPoint> *>(b);
  const int c = comparePoints(sa.from, sb.from);
  return c != 0 ? c : comparePoints(sa.to, sb.to);
}

int GksLineComp(const void *a, const void *b) { return GksLFComp(a, b); }

int GksLBComp(const void *a, const void *b) {
  const auto &sa = *static_cast<const SegmentKey<GkSysPoint> *>(a);
  const auto &sb = *static_cast<const SegmentKey<GkSysPoint> *>(b);
  const int c = comparePoints(sa.to, sb.to);
  return c != 0 ? c : comparePoints(sa.from, sb.from);
}

int GksLF3MComp(const void *a, const void *b) {
  const auto &sa = *static_cast<const SegmentKey<GkSysPoint3M> *>(a);
  const auto &sb = *static_cast<const SegmentKey<GkSysPoint3M> *>(b);
  const int c = GksPComp3M(&sa.from, &sb.from);
  return c != 0 ? c : GksPComp3M(&sa.to, &sb.to);
}

int GksLB3MComp(const void *a, const void *b) {
  const auto &sa = *static_cast<const SegmentKey<GkSysPoint3M> *>(a);
  const auto &sb = *static_cast<const SegmentKey<GkSysPoint3M> *>(b);
  const int c = GksPComp3M(&sa.to, &sb.to);
  return c != 0 ? c : GksPComp3M(&sa.from, &sb.from);
}

int GksVComp(const void *a, const void *b) { return compareKeys(keyOf(b), keyOf(a)); }
int GksVComp3M(const void *a, const void *b) { return compareKeys(keyOf(b), keyOf(a)); }
int GksVAComp(const void *a, const void *b) { return compareKeys(keyOf(a), keyOf(b)); }
int GksVAComp3M(const void *a, const void *b) { return compareKeys(keyOf(a), keyOf(b)); }

} // extern "C"
