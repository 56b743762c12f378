/* Overlay: nesting the result rings and writing them into result shapes. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ops/gmath.h"
#include "ops/overlay_work.h"

namespace gkops {

namespace {

constexpr GkSysPoint kSeparator = {-1, 0};

int32_t pointCount(const ResultRing &r) { return static_cast<int32_t>(r.last - r.first) + 1; }

/* Appends a ring's points, reversed when asked. */
GkSysPoint *copyRing(const ResultRing &r, bool reversed, GkSysPoint *out) {
  if (!reversed) return std::copy(r.first, r.last + 1, out);
  return std::reverse_copy(r.first, r.last + 1, out);
}

GkSysEnvelope emptyEnvelope() { return {INT64_MAX, INT64_MAX, 0, 0}; }

/* One result shape: its entry rings in order, each followed by the rings it
   contains. */
struct ShapePlan {
  std::vector<int32_t> entries;
  int64_t points = 0;
};

} // namespace

/* Candidate containers of a point: the rings whose box holds it, found
   through a grid over the rings' boxes. Rings that cover much of the grid
   are kept in one list that every look-up scans. */
class RingGrid {
public:
  explicit RingGrid(const std::vector<ResultRing> &rings) {
    if (rings.empty()) return;
    extent = rings.back().box;
    for (const ResultRing &r : rings) widenBox(extent, r.box);
    side = std::clamp<int32_t>(static_cast<int32_t>(std::sqrt(static_cast<double>(rings.size()))), 1, 256);
    cells.resize(static_cast<size_t>(side) * side);
    for (int32_t i = 0; i < static_cast<int32_t>(rings.size()); ++i) {
      const GkSysEnvelope &b = rings[i].box;
      const int32_t x0 = column(b.minx), x1 = column(b.maxx), y0 = row(b.miny), y1 = row(b.maxy);
      if (int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * 4 > int64_t{side} * side) {
        large.push_back(i);
        continue;
      }
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) cells[static_cast<size_t>(y) * side + x].push_back(i);
    }
  }

  /* Calls test(j) for the candidates j > after holding p, in rising order,
     until test returns true; returns that j or 0. */
  template <class F> int32_t firstAfter(int32_t after, const GkSysPoint &p, F test) const {
    if (cells.empty() || !boxHoldsPoint(extent, p)) return 0;
    const std::vector<int32_t> &cell = cells[static_cast<size_t>(row(p.y)) * side + column(p.x)];
    auto a = std::upper_bound(cell.begin(), cell.end(), after);
    auto b = std::upper_bound(large.begin(), large.end(), after);
    while (a != cell.end() || b != large.end()) {
      const bool fromCell = b == large.end() || (a != cell.end() && *a < *b);
      const int32_t j = fromCell ? *a++ : *b++;
      if (test(j)) return j;
    }
    return 0;
  }

private:
  int32_t slot(int64_t v, int64_t lo, int64_t hi) const {
    if (hi <= lo) return 0;
    const long double f = static_cast<long double>(v - lo) / static_cast<long double>(hi - lo);
    return std::clamp<int32_t>(static_cast<int32_t>(f * side), 0, side - 1);
  }
  int32_t column(int64_t x) const { return slot(x, extent.minx, extent.maxx); }
  int32_t row(int64_t y) const { return slot(y, extent.miny, extent.maxy); }

  GkSysEnvelope extent{};
  int32_t side = 0;
  std::vector<std::vector<int32_t>> cells;
  std::vector<int32_t> large;
};

/* The result rings staged for point-in-ring tests. */
class StagedResults {
public:
  GK_ERROR_CODE build(const std::vector<ResultRing> &results) {
    size_t chainCount = 0;
    rings.resize(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
      const ResultRing &r = results[i];
      const int32_t count = static_cast<int32_t>(r.last - r.first) + 1;
      chainCount += static_cast<size_t>(GksCalcShellPaths(r.first, nullptr, count));
      rings[i] = GkStagedRing{};
      rings[i].firstPoint = const_cast<GkSysPoint *>(r.first);
      rings[i].lastPoint = const_cast<GkSysPoint *>(r.last);
      rings[i].area = r.area;
      rings[i].index = static_cast<uint16_t>(i);
    }
    /* Chains, then at most one block per 30 chains and one more per ring. */
    const size_t blockCount = chainCount / 30 + results.size();
    space.assign((chainCount * sizeof(GkStagedChain) + blockCount * sizeof(GkStagedBlock)) / sizeof(int64_t) + 1, 0);
    staged.shape = &shape;
    staged.rings = rings.data();
    staged.ringsEnd = rings.data() + rings.size();
    staged.chains = reinterpret_cast<GkStagedChain *>(space.data());
    return GksParsePaths(&staged, nullptr);
  }

  bool encloses(int32_t ring, const GkSysPoint &p) const {
    const int64_t xy[2] = {p.x, p.y};
    return GksPointInShell(xy, &rings[ring]) != 0;
  }

private:
  GkShape shape{}; /* no z values: chains from x and y only */
  GkStagedShape staged{};
  std::vector<GkStagedRing> rings;
  std::vector<int64_t> space;
};

GK_ERROR_CODE OverlayWork::nestRings() {
  std::stable_sort(results.begin(), results.end(), [](const ResultRing &a, const ResultRing &b) {
    const double fa = std::fabs(a.area), fb = std::fabs(b.area);
    if (fa != fb) return fa < fb;
    return a.area > 0 && b.area <= 0;
  });
  StagedResults stagedRings;
  const GK_ERROR_CODE rc = stagedRings.build(results);
  if (rc != GK_SUCCESS) return rc;
  const RingGrid grid(results);
  const int32_t n = static_cast<int32_t>(results.size());
  for (int32_t i = 0; i < n; ++i) {
    ResultRing &ring = results[i];
    const GkSysPoint mid = {ring.first[0].x + (ring.first[1].x - ring.first[0].x) / 2,
                            ring.first[0].y + (ring.first[1].y - ring.first[0].y) / 2};
    ring.container = grid.firstAfter(i, mid, [&](int32_t j) {
      return boxHolds(results[j].box, ring.box) && stagedRings.encloses(j, mid);
    });
  }
  return GK_SUCCESS;
}

/* The rings each ring contains directly, from the largest down. */
std::vector<std::vector<int32_t>> OverlayWork::containedRings() const {
  std::vector<std::vector<int32_t>> contained(results.size());
  for (int32_t j = static_cast<int32_t>(results.size()) - 1; j >= 0; --j)
    if (results[j].container != 0) contained[results[j].container].push_back(j);
  return contained;
}

GK_ERROR_CODE OverlayWork::assembleOverlay(GksOverlayResult &result) {
  const int32_t n = static_cast<int32_t>(results.size());
  ShapePlan plans[4]; /* by key: 1 first only, 2 second only, 3 both */
  for (int32_t i = n - 1; i >= 0; --i) {
    ResultRing &ring = results[i];
    const int32_t c = ring.container;
    if (ring.area > 0) {
      int32_t outer = 0;
      if (c != 0 && results[c].area > 0)
        outer = c;
      else if (c != 0 && results[c].label == ring.label && results[c].container != 0 && results[results[c].container].area > 0)
        outer = results[c].container;
      if (outer != 0) {
        if (!ring.touched || ring.selfOnly)
          ring.label |= results[outer].label;
        else
          ring.container = 0;
      }
      plans[ring.label & 3].entries.push_back(i);
    } else if (c != 0 && results[c].area > 0 && results[c].label == kInBoth) {
      plans[(3 - ring.label) & 3].entries.push_back(i);
    }
  }

  /* Sizes first, so that the block is allocated once. */
  const std::vector<std::vector<int32_t>> contained = containedRings();
  for (int key = 1; key <= 3; ++key) {
    ShapePlan &plan = plans[key];
    for (size_t e = 0; e < plan.entries.size(); ++e) {
      const int32_t i = plan.entries[e];
      plan.points += pointCount(results[i]) + (e > 0 ? 1 : 0);
      for (int32_t j : contained[i]) plan.points += pointCount(results[j]);
    }
  }
  for (int key = 1; key <= 3; ++key)
    if (plans[key].points > INT32_MAX) return GK_TOO_MANY_POINTS;
  const size_t record = sizeof(GkShape);
  size_t offsets[4] = {0, 0, 0, 0}, size = 0;
  for (int key = 1; key <= 3; ++key) {
    if (plans[key].entries.empty()) continue;
    offsets[key] = size;
    size += record + static_cast<size_t>(plans[key].points) * sizeof(GkSysPoint);
    size = (size + record - 1) / record * record;
  }
  result = {nullptr, nullptr, nullptr, nullptr};
  if (size == 0) return GK_SUCCESS;
  char *block = static_cast<char *>(std::calloc(1, size));
  if (block == nullptr) return GK_OUT_OF_MEMORY;
  result.block = block;

  for (int key = 1; key <= 3; ++key) {
    const ShapePlan &plan = plans[key];
    if (plan.entries.empty()) continue;
    GkShape *shape = reinterpret_cast<GkShape *>(block + offsets[key]);
    GkSysPoint *points = reinterpret_cast<GkSysPoint *>(block + offsets[key] + record);
    std::memcpy(shape->tag, "HiL", 4);
    shape->points = points;
    shape->envelope = emptyEnvelope();
    shape->kind = plan.entries.size() > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
    GkSysPoint *out = points;
    for (size_t e = 0; e < plan.entries.size(); ++e) {
      const int32_t i = plan.entries[e];
      const ResultRing &ring = results[i];
      if (e > 0) *out++ = kSeparator;
      widenBox(shape->envelope, ring.box);
      out = copyRing(ring, ring.area < 0, out);
      shape->area += std::fabs(ring.area);
      for (int32_t j : contained[i]) {
        out = copyRing(results[j], results[j].area > 0, out);
        shape->area -= std::fabs(results[j].area);
      }
    }
    shape->numPoints = static_cast<int32_t>(out - points);
    shape->capacity = shape->numPoints;
    GkShape **slot = key == kInA ? &result.firstOnly : key == kInB ? &result.secondOnly : &result.both;
    *slot = shape;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE OverlayWork::assembleUnion(GkShape &target) const {
  const int32_t n = static_cast<int32_t>(results.size());
  const std::vector<std::vector<int32_t>> contained = containedRings();
  int64_t needed = 0, outers = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    if (results[i].area <= 0) continue;
    needed += pointCount(results[i]) + (outers++ > 0 ? 1 : 0);
    for (int32_t j : contained[i])
      if (results[j].area < 0) needed += pointCount(results[j]);
  }
  if (needed > target.capacity) return GK_TOO_MANY_POINTS;

  target.numPoints = 0;
  target.area = 0.0;
  target.envelope = emptyEnvelope();
  target.kind = GK_SHAPE_AREA;
  GkSysPoint *out = target.points;
  for (int32_t i = n - 1; i >= 0; --i) {
    const ResultRing &ring = results[i];
    if (ring.area <= 0) continue;
    if (out != target.points) {
      *out++ = kSeparator;
      target.kind = GK_SHAPE_MULTIAREA;
    }
    widenBox(target.envelope, ring.box);
    out = copyRing(ring, false, out);
    target.area += ring.area;
    for (int32_t j : contained[i]) {
      if (results[j].area >= 0) continue;
      out = copyRing(results[j], false, out);
      target.area += results[j].area;
    }
  }
  target.numPoints = static_cast<int32_t>(out - target.points);
  if (target.zValues) std::fill(target.zValues, target.zValues + target.numPoints, 0);
  if (target.mValues) std::fill(target.mValues, target.mValues + target.numPoints, -1);
  return GK_SUCCESS;
}

} // namespace gkops
