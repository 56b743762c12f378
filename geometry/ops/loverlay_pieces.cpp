/* Cutting one line into the pieces it shares with the other line and the
   pieces of its own. */
#include <algorithm>

#include "ops/loverlay_work.h"
#include "ops/point_util.h"

namespace gkops::loverlay {

namespace {

/* A point on a segment where coverage may change. */
struct Mark {
  Vertex at;
  uint8_t kind;
  int32_t count;
};

class PieceWriter {
public:
  explicit PieceWriter(std::vector<Vertex> &out) : out_(out) {}

  /* The next piece starts a new part. */
  void startPath() { joined_ = false; }

  void piece(const Vertex &from, const Vertex &to, bool wanted) {
    if (!wanted) {
      joined_ = false;
      return;
    }
    if (!joined_ && !out_.empty()) out_.push_back({{-1, 0}, 0, -1});
    put(from);
    put(to);
    joined_ = true;
  }

private:
  void put(const Vertex &v) {
    if (!out_.empty()) {
      const Vertex &last = out_.back();
      if (samePoint(last.p, v.p) && last.z == v.z && !isSeparator(last.p)) return;
    }
    out_.push_back(v);
  }

  std::vector<Vertex> &out_;
  bool joined_ = false;
};

bool sameMark(const Mark &x, const Cut &c, bool threeD) { return samePoint(x.at.p, c.p) && (!threeD || x.at.z == c.z); }

} // namespace

std::vector<Vertex> linePieces(const Line &line, bool shared, bool threeD) {
  std::vector<Vertex> out;
  PieceWriter writer(out);
  const GkSysPoint *points = line.shape->points;
  size_t nextCut = 0;
  for (const GkStagedRing *path = line.staged.rings; path < line.staged.ringsEnd; ++path) {
    const int32_t first = static_cast<int32_t>(path->firstPoint - points);
    const int32_t last = static_cast<int32_t>(path->lastPoint - points);
    writer.startPath();
    if (!line.touchedPath[path - line.staged.rings]) {
      if (shared) continue;
      if (!out.empty()) out.push_back({{-1, 0}, 0, -1});
      for (int32_t i = first; i <= last; ++i) out.push_back(line.vertex(i));
      continue;
    }
    for (int32_t i = first; i < last; ++i) {
      while (nextCut < line.cuts.size() && line.cuts[nextCut].segment < i) ++nextCut;
      if (nextCut == line.cuts.size() || line.cuts[nextCut].segment != i) {
        writer.piece(line.vertex(i), line.vertex(i + 1), (line.sharedMark[i] == kStretchStart) == shared);
        continue;
      }
      /* The segment's points: its first vertex, then its cuts merged by
         position; a stretch end counts one stretch less. A stretch that
         covers the segment whole may leave its start uncounted; it still
         covers the segment up to any cut. */
      const int32_t startCount =
          line.sharedMark[i] == kStretchStart ? std::max(line.shareCount[i], 1) : line.shareCount[i];
      std::vector<Mark> marks{{line.vertex(i), line.sharedMark[i], startCount}};
      for (; nextCut < line.cuts.size() && line.cuts[nextCut].segment == i; ++nextCut) {
        const Cut &c = line.cuts[nextCut];
        const int32_t count = c.kind == kStretchEnd ? c.count - 1 : c.count;
        if (marks.size() > 1 && sameMark(marks.back(), c, threeD)) {
          marks.back().kind |= c.kind;
          marks.back().count += count;
        } else {
          marks.push_back({{c.p, c.z, c.m}, c.kind, count});
        }
      }
      int32_t coverage = 0;
      for (size_t k = 0; k < marks.size(); ++k) {
        const Mark &mark = marks[k];
        if (mark.kind & kStretchStart) coverage += mark.count;
        else if (coverage != 0) coverage = std::max(coverage + mark.count, 0);
        /* A line is split where the other line crosses it. */
        if (mark.kind == kCrossing) writer.startPath();
        const Vertex &to = k + 1 < marks.size() ? marks[k + 1].at : line.vertex(i + 1);
        writer.piece(mark.at, to, (coverage > 0) == shared);
      }
    }
  }
  return out;
}

} // namespace gkops::loverlay
