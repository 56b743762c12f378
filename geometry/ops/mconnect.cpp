/* Walks of a dart index: rings follow links until they return to their
   start dart; paths run from one end-marked dart to the next. */
#include "ops/mconnect.h"

#include <new>
#include <vector>

#include "ops/gmath.h"

namespace {

struct Plain {
  using Point = GkSysPoint;
  using Dart = GkDart;
  static int compare(const Point &a, const Point &b, int32_t) { return GksPComp(&a, &b); }
  static double area(const std::vector<Point> &ring) { return GksShellArea(&ring.front(), &ring.back()); }
};

struct WithZM {
  using Point = GkSysPoint3M;
  using Dart = GkDart3M;
  static int compare(const Point &a, const Point &b, int32_t mask) { return GksPCompMask(&a, &b, mask); }
  static double area(const std::vector<Point> &ring) { return GksShellArea3M(&ring.front(), &ring.back()); }
};

template <typename T> class Walker {
public:
  using Dart = typename T::Dart;

  Walker(Dart *index, int32_t count, int32_t mask, GkConnectCallback callback, void *context)
      : darts_(index), count_(count), mask_(mask), callback_(callback), context_(context) {
    points_.reserve(static_cast<size_t>(count) + 1);
  }

  int32_t run(int32_t mode) {
    if (mode == 1) {
      const int32_t status = paths();
      if (status != 0) return status;
      mode = 2;
    }
    for (int32_t i = 0; i < count_; ++i) {
      if (darts_[i].visited) continue;
      if ((mode == 4 && darts_[i].storedDirection != 1) || (mode == 5 && darts_[i].storedDirection != 0)) continue;
      if (!ring(i)) return GK_FAILURE;
      const double area = T::area(points_);
      const bool wanted = mode == 2 ? area > 0 : mode == 3 ? area < 0 : area != 0;
      if (wanted) {
        const int32_t status = handOver(area);
        if (status != 0) return status;
      }
    }
    return handed_;
  }

private:
  bool validLink(uint32_t link) const { return link < static_cast<uint32_t>(count_); }

  /* Collects the ring from dart `start` back to it; false on a link that
     leaves the index or a walk longer than the index. */
  bool ring(int32_t start) {
    points_.clear();
    int32_t at = start;
    do {
      Dart &d = darts_[at];
      if (!validLink(d.link) || points_.size() > static_cast<size_t>(count_)) return false;
      points_.push_back(d.from);
      d.visited = 1;
      at = static_cast<int32_t>(d.link);
    } while (at != start);
    points_.push_back(darts_[start].from);
    return true;
  }

  /* Marks the darts leaving a point that does not have exactly two. */
  void markEnds() {
    for (int32_t i = 0; i < count_;) {
      int32_t j = i + 1;
      while (j < count_ && T::compare(darts_[i].from, darts_[j].from, mask_) == 0) ++j;
      if (j - i != 2)
        for (int32_t k = i; k < j; ++k) darts_[k].endMark = 1;
      i = j;
    }
  }

  int32_t paths() {
    markEnds();
    double loopArea = 0.0;
    for (int32_t i = 0; i < count_; ++i) {
      if (darts_[i].visited || !darts_[i].endMark) continue;
      points_.clear();
      points_.push_back(darts_[i].from);
      darts_[i].visited = 1;
      int32_t at = i;
      for (;;) {
        if (!validLink(darts_[at].link) || points_.size() > static_cast<size_t>(count_)) return GK_FAILURE;
        at = static_cast<int32_t>(darts_[at].link);
        points_.push_back(darts_[at].from);
        if (darts_[at].endMark) break;
        darts_[at].visited = 1;
      }
      int32_t status = 0;
      if (at == i) {
        loopArea = T::area(points_);
        if (loopArea > 0) status = handOver(loopArea);
      } else if (T::compare(points_.front(), points_.back(), mask_) < 0) {
        status = handOver(loopArea);
      }
      if (status != 0) return status;
    }
    return 0;
  }

  int32_t handOver(double area) {
    const int32_t status = callback_(context_, points_.data(), static_cast<int32_t>(points_.size()), area);
    if (status != 0) return status;
    ++handed_;
    return 0;
  }

  Dart *darts_;
  int32_t count_;
  int32_t mask_;
  GkConnectCallback callback_;
  void *context_;
  std::vector<typename T::Point> points_;
  int32_t handed_ = 0;
};

template <typename T>
int32_t connect(typename T::Dart *index, int32_t count, int32_t mode, int32_t mask, GkConnectCallback callback,
                void *context) {
  if (index == nullptr || callback == nullptr) return GK_NULL_ARGUMENT;
  if (mode < 1 || mode > 5) return GK_INVALID_VALUE;
  if (count <= 0) return 0;
  try {
    return Walker<T>(index, count, mask, callback, context).run(mode);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

} // namespace

int32_t GksMConnect(GkDart *index, int32_t count, int32_t mode, GkConnectCallback callback, void *context) {
  return connect<Plain>(index, count, mode, 0, callback, context);
}

int32_t GksMConnect3M(GkDart3M *index, int32_t count, int32_t mode, int32_t mask, GkConnectCallback callback,
                      void *context) {
  return connect<WithZM>(index, count, mode, mask, callback, context);
}

double GksShellArea3M(const GkSysPoint3M *first, const GkSysPoint3M *last) {
  /* Shoelace sum relative to the first point, in extended precision. */
  const long n = last - first;
  if (n < 2) return 0.0;
  long double sum = 0.0L;
  for (long i = 1; i <= n; ++i) {
    const long double x = static_cast<long double>(first[i].x) - first->x;
    const long double dy = static_cast<long double>(i == n ? first[1].y : first[i + 1].y) - first[i - 1].y;
    sum += x * dy;
  }
  return static_cast<double>(sum / 2);
}
