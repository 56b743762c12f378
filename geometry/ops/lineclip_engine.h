/* The engine that cuts a line by an area: contacts, cut points and the walk
   along the line's paths. */
#ifndef GK_OPS_LINECLIP_ENGINE_H
#define GK_OPS_LINECLIP_ENGINE_H

#include <cstdint>
#include <functional>
#include <vector>

#include "gk_types.h"
#include "ops/pcomp.h"
#include "shape/gks_staging.h"

namespace gkops {

/* Takes one finished piece (led by its marker point in the both-sides
   mode); a non-zero result stops the walk and is returned. */
using PieceSink = std::function<GK_ERROR_CODE(const std::vector<GkSysPoint3M> &piece)>;

class LineClipper {
public:
  LineClipper(const GkShape &area, const GkShape &line, bool bothSides) : area_(area), line_(line), bothSides_(bothSides) {}
  ~LineClipper();
  LineClipper(const LineClipper &) = delete;
  LineClipper &operator=(const LineClipper &) = delete;

  /* Number of pieces handed to `sink`, or a negative code. */
  int32_t run(const PieceSink &sink);

private:
  struct Cut {
    int32_t segment; /* index of the line segment's first point */
    GkSysPoint point;
    long double distance2;
    int64_t z, m;
    uint8_t flags;
  };
  /* A point of the walk: a vertex, or a cut point of the vertex's segment. */
  struct Event {
    int32_t vertex;
    int32_t cut; /* -1 for the vertex itself */
  };

  static int32_t onSegmentPair(GkCompareHit *hit);
  void handlePair(const GkSysPoint *a, const GkSysPoint *l, int32_t path);
  void addCut(int32_t segment, const GkSysPoint &p, uint8_t flags);
  void prepareCuts();
  int64_t interpolate(const int64_t *values, int32_t segment, const GkSysPoint &p, bool measure) const;
  GkSysPoint3M pointOf(const Event &e) const;
  Event next(const Event &e) const;
  bool stretchInside(const Event &e) const;
  bool inside(const GkSysPoint &p) const;
  bool midpointInside(const GkSysPoint &p, const GkSysPoint &q) const;
  bool midpointOnBoundary(const GkSysPoint &p, const GkSysPoint &q) const;
  GK_ERROR_CODE walkPath(int32_t path, const PieceSink &sink, int32_t &pieces);

  const GkShape &area_;
  const GkShape &line_;
  bool bothSides_;
  GkStagedShape stagedArea_{};
  GkStagedShape stagedLine_{};
  std::vector<uint8_t> marks_;
  std::vector<bool> touched_;
  std::vector<Cut> cuts_;
  std::vector<int32_t> cutBegin_;
  std::vector<GkSysPoint3M> piece_;
};

} // namespace gkops

#endif
