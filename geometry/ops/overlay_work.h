/* Working state of one overlay or union of two areas: contacts between the
   boundaries, the planar graph of darts built from them, and the result
   rings walked from its faces. */
#ifndef GK_OPS_OVERLAY_WORK_H
#define GK_OPS_OVERLAY_WORK_H

#include <cstdint>
#include <deque>
#include <vector>

#include "gk_types.h"
#include "ops/envelope_util.h"
#include "ops/overlay.h"
#include "ops/snap_round.h"
#include "shape/gks_staging.h"

namespace gkops
{

/* Sets of input shapes, used for labels and dart sides. */
enum : uint8_t { kInA = 1, kInB = 2, kInBoth = 3 };

/* Vertex marks. */
enum : uint8_t {
  kNode = 1,
  kSameWay = 2,
  kOppositeWay = 4,
  kCoincidence = kSameWay | kOppositeWay
};

/* Dart state bits; kSeesA and kSeesB: a boundary of A (of B) arrives at the
   dart's end node. */
enum : uint8_t { kWalked = 1, kRemoved = 2, kSeesA = 4, kSeesB = 8 };

/* Internal failures of the node ordering. */
constexpr GK_ERROR_CODE kDanglingLink = -666;
constexpr GK_ERROR_CODE kSameDirection = -777;

struct RingMarks {
  bool touched = false;
  bool covered = false;
  bool selfOnly = false;
  bool linked = false; /* cut into links */
  uint8_t label = 0;
};

/* One direction of a link; the points between from and to are contiguous
   in memory, forward when from < to. */
struct Dart {
  const GkSysPoint *from;
  const GkSysPoint *to;
  const GkSysPoint *key; /* next to the smaller end: tells apart links joining the same nodes */
  uint32_t next;
  uint8_t face;
  uint8_t left;
  uint8_t right;
  uint8_t state;
};

/* A result ring. `label` tells which shapes hold the region on its left
   (the inside of a counter-clockwise ring); a ring carried over whole from
   an input also bounds, on its right, the region that differs from it in
   that input (`own`) alone. */
struct ResultRing {
  const GkSysPoint *first;
  const GkSysPoint *last;
  double area;
  GkSysEnvelope box;
  uint8_t label;
  uint8_t own;       /* kInA or kInB for a ring carried over whole, else 0 */
  int32_t container; /* union: position of the smallest containing ring after nesting; -1 none */
};

/* A result ring as one result shape uses it: turned or not. */
struct OrientedRing {
  int32_t ring;
  bool reversed;
};

/* One result shape: its outer rings, each followed by its holes. */
struct ShapePlan {
  std::vector<OrientedRing> entries;
  std::vector<std::vector<OrientedRing>> holes;
  int64_t points = 0;
};

/* A segment by the index of its first point, with the index of its ring. */
struct SegmentRef {
  int32_t point;
  int32_t ring;
};

struct SplitRecord {
  uint8_t shape; /* 0 A, 1 B */
  int32_t segment;
  GkSysPoint point;
};

/* A pixel centre where a crossing was rounded, with the shapes (kInA,
   kInB) whose segments cross there. */
struct CrossingPixel {
  GkSysPoint centre;
  uint8_t shapes;
};

class OverlayWork
{
public:
  enum class Mode { Overlay, Union };
  explicit OverlayWork(Mode m) : mode(m) {}
  ~OverlayWork();
  OverlayWork(const OverlayWork &) = delete;
  OverlayWork &operator=(const OverlayWork &) = delete;

  GK_ERROR_CODE stage(const GkShape &a, const GkShape &b);
  void findContacts();
  /* Bends every segment through the hot pixels it passes (snap rounding). */
  void snapToPixels();
  void classifyRings();
  bool isInteracting() const
  {
    return interacting;
  }
  void carryAllRings();
  void buildLinks();
  /* Merges repeated links (when `merge`), orders the darts round every node
   and links them into faces (new face labels when `label`). */
  GK_ERROR_CODE linkNodes(bool merge, bool label);
  GK_ERROR_CODE walkFaces(double minArea, double maxThinness);
  GK_ERROR_CODE unionFaces();
  GK_ERROR_CODE nestRings();
  GK_ERROR_CODE assembleOverlay(GksOverlayResult &result);
  GK_ERROR_CODE planShape(const std::vector<OrientedRing> &rings, ShapePlan &plan) const;
  GK_ERROR_CODE assembleUnion(GkShape &target) const;

private:
  static int32_t onSegmentPair(GkCompareHit *hit);
  void handlePair(int sx, SegmentRef s, int tx, SegmentRef t, bool self);
  int32_t ringCount(int shape) const
  {
    return static_cast<int32_t>(staged[shape].ringsEnd - staged[shape].rings);
  }
  const GkSysPoint *points(int shape) const
  {
    return staged[shape].shape->points;
  }
  int32_t pointIndex(int shape, const GkSysPoint *p) const
  {
    return static_cast<int32_t>(p - points(shape));
  }
  void touch(int shape, int32_t ring, bool self);
  void addSplit(int shape, int32_t segment, const GkSysPoint &p)
  {
    splits.push_back({static_cast<uint8_t>(shape), segment, p});
  }
  void sortSplits();
  void addRingLinks(int shape, int32_t ring);
  void addDart(const GkSysPoint *from, const GkSysPoint *to, uint8_t left, uint8_t right);
  void carryRing(int shape, int32_t ring);
  /* The darts of the face left of `start`, marked walked. */
  void collectFace(uint32_t start, std::vector<uint32_t> &members);
  /* Sets every dart's face to the full label of the face on its left. */
  void resolveFaceLabels();
  /* Whether the midpoint of p-q lies inside the boundary the darts give
   the shapes in `shape` (kInA or kInB). */
  bool insideLinked(uint8_t shape, const GkSysPoint &p, const GkSysPoint &q) const;
  void emitRing(const std::vector<uint32_t> &members, uint8_t label);
  bool dissolveSliver(const std::vector<uint32_t> &members, uint8_t label);
  uint32_t twinOf(uint32_t dart) const;
  void dropRemovedDarts();
  std::vector<std::vector<int32_t>> containedRings() const;

  Mode mode;
  bool interacting = false;
  GkStagedShape staged[2]{};
  std::vector<RingMarks> ringMarks[2];
  std::vector<uint8_t> vertexMarks[2];
  std::vector<SplitRecord> splits;
  std::vector<CrossingPixel> crossingPixels;
  std::vector<GkSysPoint> contactPixels; /* vertices lying inside a segment */
  std::vector<int32_t> splitBegin[2];    /* per point: first split record of its segment, or -1 */
  std::vector<GkSysPoint> splitPoints;
  std::vector<Dart> darts;
  std::vector<ResultRing> results;
  std::deque<std::vector<GkSysPoint>> resultPoints;
};

} // namespace gkops

#endif
