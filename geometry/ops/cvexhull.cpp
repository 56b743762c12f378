/* Convex hull from the envelope points: the points on the envelope are
   hull vertices; each corner that the envelope walk crosses diagonally is
   filled in by marching over the points outside its chord. */
#include "ops/cvexhull.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ops/gmath.h"
#include "ops/point_util.h"

namespace {

using gkops::isSeparator;
using gkops::samePoint;

enum Side { kLeft, kBottom, kRight, kTop };

struct Ref {
  int32_t index;
  Side side;
};

/* The four side orders: left x up then y down, bottom x up then y up,
   right x down then y up, top x down then y down. */
bool sideLess(Side side, const GkSysPoint &a, const GkSysPoint &b) {
  switch (side) {
  case kLeft: return a.x != b.x ? a.x < b.x : a.y > b.y;
  case kBottom: return a.x != b.x ? a.x < b.x : a.y < b.y;
  case kRight: return a.x != b.x ? a.x > b.x : a.y < b.y;
  case kTop: return a.x != b.x ? a.x > b.x : a.y > b.y;
  }
  return false;
}

/* The order in which the points outside a corner chord ending on `side`
   are met when walking counter-clockwise. */
Side cornerOrder(Side side) {
  switch (side) {
  case kLeft: return kTop;
  case kBottom: return kLeft;
  case kRight: return kBottom;
  case kTop: return kRight;
  }
  return kLeft;
}

class HullBuilder {
public:
  HullBuilder(const GkShape &input, GkShape &output) : in_(input), out_(output) {}

  GK_ERROR_CODE build() {
    std::vector<Ref> ring = envelopePoints();
    if (ring.size() < 2) return GK_FAILURE;
    ring.push_back(ring.front());
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      const GkSysPoint &a = point(ring[i].index), &b = point(ring[i + 1].index);
      write(ring[i].index);
      if (a.x != b.x && a.y != b.y) fillCorner(ring[i].index, ring[i + 1]);
    }
    if (!samePoint(point(written_.back()), point(written_.front()))) write(written_.front());
    store();
    return GK_SUCCESS;
  }

private:
  const GkSysPoint &point(int32_t i) const { return in_.points[i]; }

  std::vector<Ref> envelopePoints() const {
    const GkSysEnvelope &e = in_.envelope;
    std::vector<Ref> sides[4];
    for (int32_t i = 0; i < in_.numPoints; ++i) {
      const GkSysPoint &p = point(i);
      if (isSeparator(p)) continue;
      if (p.x == e.minx) sides[kLeft].push_back({i, kLeft});
      else if (p.y == e.miny) sides[kBottom].push_back({i, kBottom});
      if (p.x == e.maxx && p.y != e.miny) sides[kRight].push_back({i, kRight});
      else if (p.y == e.maxy && p.x != e.minx && p.x != e.maxx) sides[kTop].push_back({i, kTop});
    }
    std::vector<Ref> ring;
    for (int s = kLeft; s <= kTop; ++s) {
      std::sort(sides[s].begin(), sides[s].end(),
                [&](const Ref &a, const Ref &b) { return sideLess(static_cast<Side>(s), point(a.index), point(b.index)); });
      for (const Ref &r : sides[s])
        if (ring.empty() || !samePoint(point(ring.back().index), point(r.index))) ring.push_back(r);
    }
    return ring;
  }

  /* Writes the hull vertices strictly between a and b outside the chord a-b. */
  void fillCorner(int32_t a, const Ref &b) {
    std::vector<int32_t> outside;
    for (int32_t i = 0; i < in_.numPoints; ++i)
      if (!isSeparator(point(i)) && GksSideTest(&point(a), &point(b.index), &point(i)) < 0) outside.push_back(i);
    if (outside.empty()) return;
    const Side order = cornerOrder(b.side);
    std::sort(outside.begin(), outside.end(),
              [&](int32_t p, int32_t q) { return sideLess(order, point(p), point(q)); });
    outside.push_back(b.index);
    int32_t from = a;
    for (size_t j = 0; j + 1 < outside.size(); ++j) {
      const GkSysPoint &c = point(outside[j]);
      if (samePoint(c, point(from))) continue;
      bool vertex = true;
      for (size_t k = j + 1; k < outside.size() && vertex; ++k)
        vertex = GksSideTest(&point(from), &c, &point(outside[k])) >= 0;
      if (vertex) {
        write(outside[j]);
        from = outside[j];
      }
    }
  }

  void write(int32_t index) { written_.push_back(index); }

  void store() {
    const bool copyZ = in_.zValues != nullptr, copyM = in_.mValues != nullptr;
    for (size_t k = 0; k < written_.size(); ++k) {
      const int32_t i = written_[k];
      out_.points[k] = point(i);
      if (out_.zValues != nullptr) out_.zValues[k] = copyZ ? in_.zValues[i] : 0;
      if (out_.mValues != nullptr) out_.mValues[k] = copyM ? in_.mValues[i] : -1;
    }
    out_.numPoints = static_cast<int32_t>(written_.size());
    out_.kind = GK_SHAPE_AREA;
    out_.envelope = in_.envelope;
  }

  const GkShape &in_;
  GkShape &out_;
  std::vector<int32_t> written_;
};

} // namespace

GK_ERROR_CODE GksCvexHull(const GkShape *input, GkShape *output) {
  if (input == nullptr || output == nullptr || input->points == nullptr || output->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (input->numPoints < 3) return GK_FAILURE;
  if (output->capacity < input->numPoints + 1) return GK_TOO_MANY_POINTS;
  try {
    return HullBuilder(*input, *output).build();
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
