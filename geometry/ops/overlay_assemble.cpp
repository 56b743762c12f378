/* Overlay: nesting the result rings and writing them into result shapes. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ops/box_grid.h"
#include "ops/gmath.h"
#include "ops/overlay_work.h"
#include "ops/point_locate.h"

namespace gkops
{

namespace
{

constexpr GkSysPoint kSeparator = {-1, 0};

int32_t pointCount(const ResultRing &r)
{
  return static_cast<int32_t>(r.last - r.first) + 1;
}

/* Appends a ring's points, reversed when asked. */
GkSysPoint *copyRing(const ResultRing &r, bool reversed, GkSysPoint *out)
{
  if (!reversed)
    return std::copy(r.first, r.last + 1, out);
  return std::reverse_copy(r.first, r.last + 1, out);
}

GkSysEnvelope emptyEnvelope()
{
  return {INT64_MAX, INT64_MAX, 0, 0};
}

/* A box grid over the rings' boxes. */
BoxGrid ringGrid(const std::vector<ResultRing> &rings)
{
  std::vector<GkSysEnvelope> boxes;
  for (const ResultRing &r : rings)
    boxes.push_back(r.box);
  return BoxGrid(boxes);
}

} // namespace

/* The result rings staged for point-in-ring tests. */
class StagedResults
{
public:
  GK_ERROR_CODE build(const std::vector<ResultRing> &results)
  {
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
    space.assign((chainCount * sizeof(GkStagedChain) + blockCount * sizeof(GkStagedBlock)) /
                         sizeof(int64_t) +
                     1,
                 0);
    parity_.resize(results.size());
    staged.shape = &shape;
    staged.rings = rings.data();
    staged.ringsEnd = rings.data() + rings.size();
    staged.chains = reinterpret_cast<GkStagedChain *>(space.data());
    return GksParsePaths(&staged, nullptr);
  }

  /* Whether the midpoint of p-q lies inside the ring, exactly. */
  bool encloses(int32_t ring, const GkSysPoint &p, const GkSysPoint &q)
  {
    std::unique_ptr<RingParity> &parity = parity_[static_cast<size_t>(ring)];
    if (!parity)
      parity = std::make_unique<RingParity>(rings[static_cast<size_t>(ring)]);
    return parity->midpointInside(p, q);
  }

private:
  GkShape shape{}; /* no z values: chains from x and y only */
  GkStagedShape staged{};
  std::vector<GkStagedRing> rings;
  std::vector<int64_t> space;
  std::vector<std::unique_ptr<RingParity>> parity_;
};

GK_ERROR_CODE OverlayWork::nestRings()
{
  std::stable_sort(results.begin(), results.end(), [](const ResultRing &a, const ResultRing &b) {
    const double fa = std::fabs(a.area), fb = std::fabs(b.area);
    if (fa != fb)
      return fa < fb;
    return a.area > 0 && b.area <= 0;
  });
  StagedResults stagedRings;
  const GK_ERROR_CODE rc = stagedRings.build(results);
  if (rc != GK_SUCCESS)
    return rc;
  const BoxGrid grid = ringGrid(results);
  const int32_t n = static_cast<int32_t>(results.size());
  for (int32_t i = 0; i < n; ++i) {
    ResultRing &ring = results[i];
    /* The midpoint of a side of a ring lies on no other ring. */
    ring.container = grid.firstAfter(i, ring.first[0], [&](int32_t j) {
      return boxHolds(results[j].box, ring.box) &&
             stagedRings.encloses(j, ring.first[0], ring.first[1]);
    });
  }
  return GK_SUCCESS;
}

/* The rings each ring contains directly, from the largest down. */
std::vector<std::vector<int32_t>> OverlayWork::containedRings() const
{
  std::vector<std::vector<int32_t>> contained(results.size());
  for (int32_t j = static_cast<int32_t>(results.size()) - 1; j >= 0; --j)
    if (results[j].container >= 0)
      contained[results[j].container].push_back(j);
  return contained;
}

GK_ERROR_CODE OverlayWork::assembleOverlay(GksOverlayResult &result)
{
  /* The rings of each result shape, turned to bound its regions on their left. */
  std::vector<OrientedRing> byLabel[4]; /* 1 first only, 2 second only, 3 both */
  for (int32_t i = 0; i < static_cast<int32_t>(results.size()); ++i) {
    const ResultRing &r = results[i];
    if (r.label != 0)
      byLabel[r.label & 3].push_back({i, false});
    const uint8_t right = static_cast<uint8_t>(r.label ^ r.own);
    if (r.own != 0 && right != 0)
      byLabel[right & 3].push_back({i, true});
  }
  ShapePlan plans[4];
  for (int key = 1; key <= 3; ++key) {
    const GK_ERROR_CODE rc = planShape(byLabel[key], plans[key]);
    if (rc != GK_SUCCESS)
      return rc;
  }

  /* Sizes first, so that the block is allocated once. */
  for (int key = 1; key <= 3; ++key)
    if (plans[key].points > INT32_MAX)
      return GK_TOO_MANY_POINTS;
  const size_t record = sizeof(GkShape);
  size_t offsets[4] = {0, 0, 0, 0}, size = 0;
  for (int key = 1; key <= 3; ++key) {
    if (plans[key].entries.empty())
      continue;
    offsets[key] = size;
    size += record + static_cast<size_t>(plans[key].points) * sizeof(GkSysPoint);
    size = (size + record - 1) / record * record;
  }
  result = {nullptr, nullptr, nullptr, nullptr};
  if (size == 0)
    return GK_SUCCESS;
  char *block = static_cast<char *>(std::calloc(1, size));
  if (block == nullptr)
    return GK_OUT_OF_MEMORY;
  result.block = block;

  for (int key = 1; key <= 3; ++key) {
    const ShapePlan &plan = plans[key];
    if (plan.entries.empty())
      continue;
    GkShape *shape = reinterpret_cast<GkShape *>(block + offsets[key]);
    GkSysPoint *points = reinterpret_cast<GkSysPoint *>(block + offsets[key] + record);
    std::memcpy(shape->tag, "HiL", 4);
    shape->points = points;
    shape->envelope = emptyEnvelope();
    shape->kind = plan.entries.size() > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
    GkSysPoint *out = points;
    for (size_t e = 0; e < plan.entries.size(); ++e) {
      const OrientedRing &outer = plan.entries[e];
      const ResultRing &ring = results[outer.ring];
      if (e > 0)
        *out++ = kSeparator;
      widenBox(shape->envelope, ring.box);
      out = copyRing(ring, outer.reversed, out);
      shape->area += std::fabs(ring.area);
      for (const OrientedRing &hole : plan.holes[e]) {
        out = copyRing(results[hole.ring], hole.reversed, out);
        shape->area -= std::fabs(results[hole.ring].area);
      }
    }
    shape->numPoints = static_cast<int32_t>(out - points);
    shape->capacity = shape->numPoints;
    GkShape **slot = key == kInA   ? &result.firstOnly
                     : key == kInB ? &result.secondOnly
                                   : &result.both;
    *slot = shape;
  }
  return GK_SUCCESS;
}

/* The outer rings of one result shape, largest first, each with the holes
   whose smallest enclosing outer ring it is. Rings of one shape share no
   side, so the midpoint of a hole's first side tells. */
GK_ERROR_CODE OverlayWork::planShape(const std::vector<OrientedRing> &rings, ShapePlan &plan) const
{
  auto signedArea = [&](const OrientedRing &r) {
    return r.reversed ? -results[r.ring].area : results[r.ring].area;
  };
  std::vector<OrientedRing> outers, holes;
  for (const OrientedRing &r : rings)
    (signedArea(r) > 0 ? outers : holes).push_back(r);
  std::sort(outers.begin(), outers.end(), [&](const OrientedRing &a, const OrientedRing &b) {
    return signedArea(a) < signedArea(b);
  });
  std::vector<ResultRing> outerRings;
  for (const OrientedRing &r : outers)
    outerRings.push_back(results[r.ring]);
  StagedResults staged;
  const GK_ERROR_CODE rc = staged.build(outerRings);
  if (rc != GK_SUCCESS)
    return rc;
  const BoxGrid grid = ringGrid(outerRings);
  std::vector<std::vector<OrientedRing>> held(outers.size());
  for (const OrientedRing &h : holes) {
    const ResultRing &hole = results[h.ring];
    const int32_t found = grid.firstAfter(-1, hole.first[0], [&](int32_t j) {
      return boxHolds(outerRings[j].box, hole.box) &&
             staged.encloses(j, hole.first[0], hole.first[1]);
    });
    if (found < 0)
      return GK_FAILURE;
    held[static_cast<size_t>(found)].push_back(h);
  }
  for (size_t k = outers.size(); k-- > 0;) {
    plan.entries.push_back(outers[k]);
    plan.holes.push_back(std::move(held[k]));
    plan.points += pointCount(results[outers[k].ring]) + (plan.entries.size() > 1 ? 1 : 0);
    for (const OrientedRing &h : plan.holes.back())
      plan.points += pointCount(results[h.ring]);
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE OverlayWork::assembleUnion(GkShape &target) const
{
  const int32_t n = static_cast<int32_t>(results.size());
  const std::vector<std::vector<int32_t>> contained = containedRings();
  int64_t needed = 0, outers = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    if (results[i].area <= 0)
      continue;
    needed += pointCount(results[i]) + (outers++ > 0 ? 1 : 0);
    for (int32_t j : contained[i])
      if (results[j].area < 0)
        needed += pointCount(results[j]);
  }
  if (needed > target.capacity)
    return GK_TOO_MANY_POINTS;

  target.numPoints = 0;
  target.area = 0.0;
  target.envelope = emptyEnvelope();
  target.kind = GK_SHAPE_AREA;
  GkSysPoint *out = target.points;
  for (int32_t i = n - 1; i >= 0; --i) {
    const ResultRing &ring = results[i];
    if (ring.area <= 0)
      continue;
    if (out != target.points) {
      *out++ = kSeparator;
      target.kind = GK_SHAPE_MULTIAREA;
    }
    widenBox(target.envelope, ring.box);
    out = copyRing(ring, false, out);
    target.area += ring.area;
    for (int32_t j : contained[i]) {
      if (results[j].area >= 0)
        continue;
      out = copyRing(results[j], false, out);
      target.area += results[j].area;
    }
  }
  target.numPoints = static_cast<int32_t>(out - target.points);
  if (target.zValues)
    std::fill(target.zValues, target.zValues + target.numPoints, 0);
  if (target.mValues)
    std::fill(target.mValues, target.mValues + target.numPoints, -1);
  return GK_SUCCESS;
}

} // namespace gkops
