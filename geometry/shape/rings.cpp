// Splitting area parts that revisit vertices into separate closed rings,
// and orienting them: outer rings counter-clockwise, holes clockwise.
#include "shape/gks_rings.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "ops/gmath.h"
#include "shape/gks_shape.h"

namespace {

enum : uint8_t { kLoopStart = 1, kLoopEnd = 2 };

// One repeated vertex of a part.
struct Vertex {
  int32_t pos;  // index in the shape's points
  uint8_t loopFlags;
  uint8_t loopDone;
  uint8_t loopLevel;
};

enum class Mode { kSplit, kOrient };

// Signals a failure with its code from deep inside the split.
struct SplitError {
  GK_ERROR_CODE code;
};

class RingSplitter {
 public:
  RingSplitter(GkShape *shape, Mode mode)
      : shape_(*shape), mode_(mode), room_(4 * (int64_t{shape->numPoints} / 3) + 4) {}

  GK_ERROR_CODE run() {
    const int32_t n = shape_.numPoints;
    if (n == 0) return GK_RING_NOT_CLOSED;
    for (int32_t first = 0;;) {
      int32_t end = first;
      while (end < n && !GksIsSeparator(&shape_.points[end])) ++end;
      const int32_t last = end - 1;
      if (last < first) return GK_RING_NOT_CLOSED;
      find_repeated(first, last);
      if (repeated_.size() < 2 || repeated_.front().pos != first ||
          repeated_.back().pos != last) {
        return GK_RING_NOT_CLOSED;
      }
      if (repeated_.size() == 2 && first == 0 && last == n - 1) return single_ring(n);
      split_part(first, last);
      if (end >= n) break;
      append_separator();
      first = end + 1;
    }
    return store();
  }

 private:
  // Keeps the entries of first..last whose point occurs at least twice,
  // in order of position.
  void find_repeated(int32_t first, int32_t last) {
    const GkSysPoint *p = shape_.points;
    const size_t count = static_cast<size_t>(last - first + 1);
    // Open addressing over the part's points: each slot keeps the first
    // position of one distinct point.
    int shift = 64;
    size_t slots = 1;
    while (slots < 2 * count) slots <<= 1, --shift;
    table_.assign(slots, -1);
    seen_again_.assign(count, 0);
    const size_t mask = slots - 1;
    for (int32_t i = first; i <= last; ++i) {
      const uint64_t key = static_cast<uint64_t>(p[i].x) * 0x9E3779B97F4A7C15u ^
                           static_cast<uint64_t>(p[i].y) * 0xC2B2AE3D27D4EB4Fu;
      for (size_t h = static_cast<size_t>(key >> shift);; h = (h + 1) & mask) {
        const int32_t at = table_[h];
        if (at < 0) {
          table_[h] = i;
          break;
        }
        if (GksSameXY(&p[at], &p[i])) {
          seen_again_[static_cast<size_t>(at - first)] = 1;
          seen_again_[static_cast<size_t>(i - first)] = 1;
          break;
        }
      }
    }
    repeated_.clear();
    for (size_t k = 0; k < count; ++k)
      if (seen_again_[k]) repeated_.push_back(Vertex{first + static_cast<int32_t>(k), 0, 0, 0});
  }

  bool same(int32_t a, int32_t b) const {
    return GksSameXY(&shape_.points[repeated_[a].pos], &shape_.points[repeated_[b].pos]);
  }
  bool adjacent(int32_t a, int32_t b) const {
    return repeated_[a].pos - repeated_[b].pos == 1 || repeated_[b].pos - repeated_[a].pos == 1;
  }
  bool starts(int32_t e) const { return (repeated_[e].loopFlags & kLoopStart) != 0; }
  bool ends(int32_t e) const { return (repeated_[e].loopFlags & kLoopEnd) != 0; }

  // Pairs repeated vertices into loops, marking loop starts and ends with
  // their nesting level.
  void match_loops() {
    std::vector<Vertex> &e = repeated_;
    const int32_t m = static_cast<int32_t>(e.size());
    for (Vertex &v : e) v.loopFlags = v.loopDone = v.loopLevel = 0;
    int32_t c = m - 1, lo = 0, g = -1;
    uint8_t d = 0;
    std::vector<int32_t> stack;
    // Every step either moves the cursor or pairs two entries; a bound on
    // the steps turns input that cannot be paired into a failure.
    const int64_t maxSteps = (int64_t{m} + 2) * (m + 2) * 4;
    auto step_into_start = [&] {
      if (c > 0 && starts(c) && adjacent(c - 1, c)) --c;
    };
    for (int64_t steps = 0; c >= 0; ++steps) {
      if (steps > maxSteps) throw SplitError{GK_RING_NOT_CLOSED};
      if (c == 0 && starts(0)) return;
      if (c <= lo && d > 0) {
        do {
          c = lo - 1;
          lo = stack.back();
          stack.pop_back();
          --d;
        } while (c <= lo && d > 0);
        step_into_start();
        continue;
      }
      int32_t j = c - 1;
      while (j >= lo && !same(j, c)) --j;
      if (j >= lo && adjacent(j, c)) {
        --c;
      } else if (j >= lo) {
        e[j].loopFlags |= kLoopStart;
        e[j].loopLevel = d;
        e[c].loopFlags |= kLoopEnd;
        e[c].loopLevel = d;
        if (c - j > 2) {
          stack.push_back(lo);
          lo = j + 1;
          ++d;
          --c;
        } else {
          c = j;
        }
        step_into_start();
      } else if (starts(lo) || d > 0) {
        --c;
      } else {
        do {
          if (c == g) throw SplitError{GK_RING_NOT_CLOSED};
          g = c;
          ++c;
          if (c >= m - 1) throw SplitError{GK_RING_NOT_CLOSED};
        } while (ends(c) || e[c].loopLevel != d);
      }
    }
  }

  // The entry after `from` that ends the loop begun at `from`.
  int32_t loop_end(int32_t from) const {
    const int32_t m = static_cast<int32_t>(repeated_.size());
    for (int32_t t = from + 1; t < m; ++t) {
      if (ends(t) && repeated_[t].loopLevel == repeated_[from].loopLevel && same(t, from)) {
        return t;
      }
    }
    throw SplitError{GK_RING_NOT_CLOSED};
  }

  // Appends the loop that starts at entry s, nested loops cut out at their
  // shared vertex. Returns the output index of its first point.
  size_t write_loop(int32_t s) {
    const int32_t t = loop_end(s);
    const size_t begin = pts_.size();
    append_run(repeated_[s].pos, repeated_[s].pos);
    int32_t x = s;
    while (x != t) {
      append_run(repeated_[x].pos + 1, repeated_[x + 1].pos);
      ++x;
      while (x < t && starts(x)) x = loop_end(x);
      if (x > t) throw SplitError{GK_RING_NOT_CLOSED};
    }
    return begin;
  }

  void append_run(int32_t from, int32_t to) {
    if (to < from) return;
    if (static_cast<int64_t>(pts_.size()) + (to - from + 1) > room_) {
      throw SplitError{GK_RING_NOT_CLOSED};
    }
    pts_.insert(pts_.end(), shape_.points + from, shape_.points + to + 1);
    if (shape_.zValues) z_.insert(z_.end(), shape_.zValues + from, shape_.zValues + to + 1);
    if (shape_.mValues) m_.insert(m_.end(), shape_.mValues + from, shape_.mValues + to + 1);
  }

  void append_separator() {
    if (static_cast<int64_t>(pts_.size()) + 1 > room_) throw SplitError{GK_RING_NOT_CLOSED};
    pts_.push_back(GkSysPoint{GK_SEPARATOR_X, 0});
    if (shape_.zValues) z_.push_back(0);
    if (shape_.mValues) m_.push_back(GK_NO_MEASURE);
  }

  void truncate(size_t size) {
    pts_.resize(size);
    if (shape_.zValues) z_.resize(size);
    if (shape_.mValues) m_.resize(size);
  }

  void split_part(int32_t first, int32_t last) {
    pts_.reserve(static_cast<size_t>(room_));
    if (shape_.zValues) z_.reserve(static_cast<size_t>(room_));
    if (shape_.mValues) m_.reserve(static_cast<size_t>(room_));
    if (repeated_.size() == 2) {
      const size_t begin = pts_.size();
      append_run(first, last);
      if (mode_ == Mode::kOrient) {
        const GK_ERROR_CODE rc = orient_output(begin, true);
        if (rc != GK_SUCCESS) throw SplitError{rc};
      }
      return;
    }
    match_loops();
    if (mode_ == Mode::kSplit) {
      for (int32_t s = 0; s < static_cast<int32_t>(repeated_.size()); ++s) {
        if (!starts(s) || repeated_[s].loopDone) continue;
        write_loop(s);
        repeated_[s].loopDone = 1;
      }
      return;
    }
    write_outer_then_holes(box_of(shape_.points + first, shape_.points + last + 1));
  }

  void write_outer_then_holes(const GkSysEnvelope &partBox) {
    const int32_t m = static_cast<int32_t>(repeated_.size());
    bool outer = false;
    for (int32_t s = 0; s < m && !outer; ++s) {
      if (!starts(s) || repeated_[s].loopDone) continue;
      const size_t begin = write_loop(s);
      const GkSysEnvelope box = box_of(pts_.data() + begin, pts_.data() + pts_.size());
      if (!same_box(box, partBox)) {
        truncate(begin);
        continue;
      }
      repeated_[s].loopDone = 1;
      if (orient_output(begin, true) == GK_SUCCESS) {
        outer = true;
      } else {
        truncate(begin);
      }
    }
    if (!outer) throw SplitError{GK_HOLE_OUTSIDE_SHELL};
    for (int32_t s = 0; s < m; ++s) {
      if (!starts(s) || repeated_[s].loopDone) continue;
      const size_t begin = write_loop(s);
      repeated_[s].loopDone = 1;
      if (orient_output(begin, false) != GK_SUCCESS) truncate(begin);
    }
  }

  static GkSysEnvelope box_of(const GkSysPoint *from, const GkSysPoint *to) {
    GkSysEnvelope box{from->x, from->y, from->x, from->y};
    for (const GkSysPoint *p = from; p != to; ++p) {
      box.minx = std::min(box.minx, p->x);
      box.miny = std::min(box.miny, p->y);
      box.maxx = std::max(box.maxx, p->x);
      box.maxy = std::max(box.maxy, p->y);
    }
    return box;
  }

  static bool same_box(const GkSysEnvelope &a, const GkSysEnvelope &b) {
    return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
  }

  GK_ERROR_CODE orient_output(size_t begin, bool outer) {
    const size_t count = pts_.size() - begin;
    return orient(pts_.data() + begin, shape_.zValues ? z_.data() + begin : nullptr,
                  shape_.mValues ? m_.data() + begin : nullptr, count, outer);
  }

  // Orients the ring of count points as an outer ring or a hole and adds
  // its signed area; -2032 (ring untouched) when it has no area.
  GK_ERROR_CODE orient(GkSysPoint *pts, int64_t *z, int64_t *m, size_t count, bool outer) {
    double area = GksShellArea(pts, pts + count - 1);
    if (area == 0.0) return GK_SHELL_WITHOUT_AREA;
    if ((outer && area < 0.0) || (!outer && area > 0.0)) {
      std::reverse(pts, pts + count);
      if (z) std::reverse(z, z + count);
      if (m) std::reverse(m, m + count);
      area = -area;
    }
    area_ += area;
    return GK_SUCCESS;
  }

  // A one-part shape made of one simple ring: nothing is copied.
  GK_ERROR_CODE single_ring(int32_t n) {
    shape_.area = 0.0;
    if (mode_ == Mode::kSplit) return GK_SUCCESS;
    const GK_ERROR_CODE rc = orient(shape_.points, shape_.zValues, shape_.mValues,
                                    static_cast<size_t>(n), true);
    shape_.area = area_;
    return rc;
  }

  // Replaces the shape's points with the output.
  GK_ERROR_CODE store() {
    const int32_t count = static_cast<int32_t>(pts_.size());
    if (shape_.capacity < count) {
      const size_t grown = static_cast<size_t>(count) + 12;
      if (!grow(&shape_.points, grown) || (shape_.zValues && !grow(&shape_.zValues, grown)) ||
          (shape_.mValues && !grow(&shape_.mValues, grown))) {
        return GK_OUT_OF_MEMORY;
      }
      shape_.capacity = static_cast<int32_t>(grown);
    }
    shape_.area = mode_ == Mode::kOrient ? area_ : 0.0;
    std::copy(pts_.begin(), pts_.end(), shape_.points);
    if (shape_.zValues) std::copy(z_.begin(), z_.end(), shape_.zValues);
    if (shape_.mValues) std::copy(m_.begin(), m_.end(), shape_.mValues);
    shape_.numPoints = count;
    return GK_SUCCESS;
  }

  template <typename T>
  static bool grow(T **array, size_t count) {
    void *grown = std::realloc(*array, count * sizeof(T));
    if (grown == nullptr) return false;
    *array = static_cast<T *>(grown);
    return true;
  }

  GkShape &shape_;
  const Mode mode_;
  const int64_t room_;
  std::vector<GkSysPoint> pts_;
  std::vector<int64_t> z_;
  std::vector<int64_t> m_;
  std::vector<Vertex> repeated_;
  std::vector<int32_t> table_;       // hash slots of find_repeated
  std::vector<uint8_t> seen_again_;  // per position of the part
  double area_ = 0.0;
};

GK_ERROR_CODE split(GkShape *shape, Mode mode) {
  try {
    RingSplitter splitter(shape, mode);
    return splitter.run();
  } catch (const SplitError &e) {
    return e.code;
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

}  // namespace

extern "C" {

GK_ERROR_CODE GksVerrot(GkShape *shape) { return split(shape, Mode::kOrient); }

GK_ERROR_CODE GksParsePolys(GkShape *shape) { return split(shape, Mode::kSplit); }

}  // extern "C"
