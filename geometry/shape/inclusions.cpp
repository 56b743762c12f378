// Joined vertices of area rings and the rewriting of inclusions as rings.
#include "gk_inclusions.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "shape/gks_shape.h"
#include "shape/gks_staging.h"

namespace {

struct JoinedVertex {
  const GkSysPoint *vertex;
  const GkStagedRing *ring;
};

struct JoinSearch {
  bool ringsApart;  // with the option only pairs of different rings count
  std::vector<JoinedVertex> found;
};

int32_t on_pair(GkCompareHit *hit) {
  auto &search = *static_cast<JoinSearch *>(hit->userData);
  const GkSysPoint *a = hit->segmentA, *b = hit->segmentB;
  if (a == b || a + 1 == b || b + 1 == a) return 0;
  const GkStagedRing *ra = hit->ringA, *rb = hit->ringB;
  if (ra == rb && ((a == ra->firstPoint && b + 1 == ra->lastPoint) || (b == ra->firstPoint && a + 1 == ra->lastPoint))) {
    return 0;
  }
  if ((ra != rb) != search.ringsApart) return 0;
  if (ra->area < 0) return 0;
  const GkSysPoint *end = a + 1;
  if (!GksSameXY(end, b) && !GksSameXY(end, b + 1)) return 0;
  for (const JoinedVertex &j : search.found) {
    if (j.vertex == end && j.ring == ra) return 0;
  }
  try {
    search.found.push_back({end, ra});
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
  return 0;
}

struct Staged {
  GkStagedShape staged{};
  explicit Staged(GkShape *shape) { staged.shape = shape; }
  ~Staged() { std::free(staged.work); }
  Staged(const Staged &) = delete;
  Staged &operator=(const Staged &) = delete;
};

GK_ERROR_CODE find_joined(Staged &s, JoinSearch *search) {
  GK_ERROR_CODE rc = GksStageShape(&s.staged, nullptr);
  if (rc != GK_SUCCESS) return rc;
  search->ringsApart = (s.staged.shape->flags & GK_INCLUSIONS_ARE_RINGS_FLAG) != 0;
  rc = GksCompareShapes(&s.staged, &s.staged, on_pair, 0, search);
  return rc;
}

struct Piece {
  int32_t first;
  int32_t last;
  int32_t next = -1;
  bool visited = false;
  bool written = false;
};

struct Box {
  int64_t minx = INT64_MAX, miny = INT64_MAX, maxx = INT64_MIN, maxy = INT64_MIN;
  void add(const GkSysPoint &p) {
    minx = std::min(minx, p.x), miny = std::min(miny, p.y);
    maxx = std::max(maxx, p.x), maxy = std::max(maxy, p.y);
  }
  bool operator==(const Box &) const = default;
};

// Writes the shape's new arrays.
struct Writer {
  const GkShape *shape;
  std::vector<GkSysPoint> points;
  std::vector<int64_t> z, m;
  void put(int32_t i) {
    points.push_back(shape->points[i]);
    if (shape->zValues) z.push_back(shape->zValues[i]);
    if (shape->mValues) m.push_back(shape->mValues[i]);
  }
  void separator() {
    points.push_back(GkSysPoint{GK_SEPARATOR_X, 0});
    if (shape->zValues) z.push_back(0);
    if (shape->mValues) m.push_back(GK_NO_MEASURE);
  }
};

class RingCutter {
 public:
  RingCutter(const GkShape *shape, int32_t first, int32_t last, const std::vector<int32_t> &joints)
      : shape_(shape), first_(first) {
    std::vector<int32_t> cuts;
    if (joints.front() != first) cuts.push_back(first);
    cuts.insert(cuts.end(), joints.begin(), joints.end());
    if (joints.back() != last) cuts.push_back(last);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) pieces_.push_back({cuts[k], cuts[k + 1]});
    link();
  }

  void write(Writer &out, const Box &ringBox) {
    int32_t outer = outer_start();
    if (outer >= 0 && !(loop_box(outer) == ringBox)) {
      for (size_t k = 0; k < pieces_.size(); ++k) {
        if (pieces_[k].visited || pieces_[k].next < 0) continue;
        const Box b = loop_box(static_cast<int32_t>(k));
        if (b.minx == ringBox.minx || b.miny == ringBox.miny || b.maxx == ringBox.maxx || b.maxy == ringBox.maxy) {
          outer = static_cast<int32_t>(k);
          break;
        }
      }
    }
    if (outer >= 0) write_loop(out, outer);
    for (size_t k = 0; k < pieces_.size(); ++k) {
      if (!pieces_[k].written && pieces_[k].next >= 0) write_loop(out, static_cast<int32_t>(k));
    }
  }

 private:
  bool closes(const Piece &p) const { return GksSameXY(&shape_->points[p.first], &shape_->points[p.last]); }

  void link() {
    const auto n = static_cast<int32_t>(pieces_.size());
    for (int32_t k = 0; k < n; ++k) {
      Piece &p = pieces_[static_cast<size_t>(k)];
      if (closes(p)) {
        p.next = k;
        continue;
      }
      for (int32_t q = 0; q < n; ++q) {
        Piece &c = pieces_[static_cast<size_t>(q)];
        if (q == k - 1 || c.next >= 0 || closes(c)) continue;
        if (GksSameXY(&shape_->points[c.last], &shape_->points[p.first])) {
          c.next = k;
          break;
        }
      }
    }
  }

  int32_t outer_start() const {
    int32_t start = -1;
    const auto n = static_cast<int32_t>(pieces_.size());
    for (int32_t k = 0; k + 1 < n; ++k) {
      const Piece &p = pieces_[static_cast<size_t>(k)];
      if (k == 0 && closes(p)) continue;
      if (GksSameXY(&shape_->points[p.first], &shape_->points[first_])) start = k;
    }
    return start;
  }

  template <typename F>
  void follow(int32_t start, F visit) {
    int32_t k = start;
    do {
      Piece &p = pieces_[static_cast<size_t>(k)];
      const bool ends = p.next < 0 || p.next == start || pieces_[static_cast<size_t>(p.next)].written ||
                        pieces_[static_cast<size_t>(p.next)].visited;
      visit(p, ends);
      if (ends) break;
      k = p.next;
    } while (true);
  }

  Box loop_box(int32_t start) {
    Box box;
    for (Piece &p : pieces_) p.visited = false;
    follow(start, [&](Piece &p, bool) {
      p.visited = true;
      for (int32_t i = p.first; i <= p.last; ++i) box.add(shape_->points[i]);
    });
    return box;
  }

  void write_loop(Writer &out, int32_t start) {
    for (Piece &p : pieces_) p.visited = false;
    follow(start, [&](Piece &p, bool ends) {
      p.written = true;
      for (int32_t i = p.first; i < p.last; ++i) out.put(i);
      if (ends) out.put(p.last);
    });
  }

  const GkShape *shape_;
  int32_t first_;
  std::vector<Piece> pieces_;
};

GK_ERROR_CODE rewrite(GkShape *shape) {
  Staged s(shape);
  JoinSearch search;
  GK_ERROR_CODE rc = find_joined(s, &search);
  if (rc != GK_SUCCESS || search.found.empty()) return rc;
  Writer out{shape, {}, {}, {}};
  bool wroteRing = false;
  for (const GkStagedRing *ring = s.staged.rings; ring != s.staged.ringsEnd; ++ring) {
    if (ring->area > 0 && wroteRing) out.separator();
    wroteRing = true;
    const auto first = static_cast<int32_t>(ring->firstPoint - shape->points);
    const auto last = static_cast<int32_t>(ring->lastPoint - shape->points);
    std::vector<int32_t> joints;
    for (const JoinedVertex &j : search.found) {
      if (j.ring == ring) joints.push_back(static_cast<int32_t>(j.vertex - shape->points));
    }
    std::sort(joints.begin(), joints.end());
    if (joints.empty()) {
      for (int32_t i = first; i <= last; ++i) out.put(i);
      continue;
    }
    Box ringBox;
    ringBox.minx = ring->minX, ringBox.miny = ring->minY, ringBox.maxx = ring->maxX, ringBox.maxy = ring->maxY;
    RingCutter(shape, first, last, joints).write(out, ringBox);
  }
  const auto n = static_cast<int32_t>(out.points.size());
  auto *points = static_cast<GkSysPoint *>(std::malloc(sizeof(GkSysPoint) * n));
  auto *z = shape->zValues ? static_cast<int64_t *>(std::malloc(sizeof(int64_t) * n)) : nullptr;
  auto *m = shape->mValues ? static_cast<int64_t *>(std::malloc(sizeof(int64_t) * n)) : nullptr;
  if (points == nullptr || (shape->zValues && z == nullptr) || (shape->mValues && m == nullptr)) {
    std::free(points), std::free(z), std::free(m);
    return GK_OUT_OF_MEMORY;
  }
  std::copy(out.points.begin(), out.points.end(), points);
  if (z) std::copy(out.z.begin(), out.z.end(), z);
  if (m) std::copy(out.m.begin(), out.m.end(), m);
  std::free(shape->points), std::free(shape->zValues), std::free(shape->mValues);
  shape->points = points, shape->zValues = z, shape->mValues = m;
  shape->numPoints = shape->capacity = n;
  shape->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeInclusionsToRings(GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (!(shape->kind & GK_SHAPE_AREA)) return GK_INVALID_KIND;
  if (shape->flags & GK_INCLUSIONS_ARE_RINGS_FLAG) return GK_SUCCESS;
  try {
    return rewrite(shape);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

int GkShapeHasJoinedRings(GkShape *shape) {
  if (!GksShapeIsActive(shape) || !GksIsAreaKind(shape->kind)) return 0;
  try {
    Staged s(shape);
    JoinSearch search;
    return find_joined(s, &search) == GK_SUCCESS && !search.found.empty() ? 1 : 0;
  } catch (const std::bad_alloc &) {
    return 0;
  }
}

int GkShapeInclusionsAreRings(const GkShape *shape) {
  return GksShapeIsActive(shape) && (shape->flags & GK_INCLUSIONS_ARE_RINGS_FLAG) ? 1 : 0;
}

GK_ERROR_CODE GkShapeSetInclusionsAreRings(GkShape *shape, int32_t value) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (!(shape->kind & GK_SHAPE_AREA)) return GK_INVALID_KIND;
  if (value) shape->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
  else shape->flags &= static_cast<uint16_t>(~GK_INCLUSIONS_ARE_RINGS_FLAG);
  return GK_SUCCESS;
}

}  // extern "C"
