/* Where the segments of two staged lines or areas meet, and what the
   pieces of one shape's segments between those contacts lie in of the
   other shape: the facts behind the relation matrix, found exactly. */
#ifndef GK_OPS_RELATE_PIECES_H
#define GK_OPS_RELATE_PIECES_H

#include <cstdint>
#include <vector>

#include "ops/exact.h"
#include "ops/point_locate.h"
#include "ops/relation.h"
#include "shape/gks_staging.h"

namespace gkops
{

/* What a piece of a segment lies in: the other's interior or exterior, its
   line or boundary, or (two areas) a shared boundary with the interiors on
   the same or on opposite sides. */
enum PieceClass : uint8_t {
  kPieceIn = 1,
  kPieceOut = 2,
  kPieceOn = 4,
  kPieceOnSame = 8,
  kPieceOnOpposite = 16
};

/* Parts (kB or kI) of both shapes at the points where they meet: met[own][other]. */
struct ContactParts {
  bool met[2][2] = {{false, false}, {false, false}};
};

class SegmentContacts
{
public:
  /* Shapes 0 and 1, staged; each a line or an area. */
  SegmentContacts(const GkStagedShape &first, const GkStagedShape &second);

  /* The callback of GksCompareShapes for shape 0 against shape 1. */
  static int32_t onSegmentPair(GkCompareHit *hit);

  /* Word bits of the segment contacts: 0x01 to 0x20. */
  GK_RELATION_WORD word() const
  {
    return word_;
  }

  /* Classes of the pieces of shape k against the other shape; `own` and
     `other` locate points against shape k and the other one. */
  uint8_t classify(int k, const PointLocator &own, const PointLocator &other, ContactParts &parts);

private:
  /* A point where a segment meets the other shape: a vertex of one of them
     (lattice) or a crossing inside both segments. */
  struct Event {
    int32_t segment;  /* index of the segment's first point */
    int32_t other;    /* the other shape's segment met there */
    Fraction at;      /* position along the segment, 0 to 1 */
    GkSysPoint point; /* when lattice */
    bool lattice;
  };
  struct Ray {
    Direction dir;
    int turn; /* +1: the other's interior follows it counter-clockwise, -1: clockwise */
  };

  void pair(int32_t s, int32_t t);
  void addLattice(int k, int32_t segment, int32_t other, const GkSysPoint &p);
  void sortEvents(int k);
  void raysAt(int k, const Event *segmentBegin, const Event *segmentEnd, const Event *groupBegin,
              const Event *groupEnd, std::vector<Ray> &rays) const;
  uint8_t classOf(int k, const std::vector<Ray> &rays, const Direction &v, bool forward) const;
  uint8_t classifyPath(int k, int32_t first, int32_t last, const PointLocator &own,
                       const PointLocator &other, size_t &cursor, ContactParts &parts);

  const GkStagedShape *staged_[2];
  const GkSysPoint *points_[2];
  bool area_[2];
  std::vector<Event> events_[2];
  GK_RELATION_WORD word_ = 0;
};

} // namespace gkops

#endif
