// The per-thread prepared area: one staged copy of the last area asked for.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "shape/gks_changes.h"
#include "shape/gks_prepared.h"

namespace
{

class PreparedArea
{
public:
  PreparedArea() = default;
  PreparedArea(const PreparedArea &) = delete;
  PreparedArea &operator=(const PreparedArea &) = delete;
  ~PreparedArea()
  {
    std::free(staged_.work);
  }

  // The same shape with its change mark unmoved since it was staged, and
  // the same points array, count, kind, envelope and length.
  bool isSource(const GkShape &area) const
  {
    return staged_.work != nullptr && &area == source_ && area.points == sourcePoints_ &&
           GksShapeChangeMark(&area) == mark_ && area.numPoints == shape_.numPoints &&
           area.kind == kind_ && std::memcmp(&area.length, &length_, sizeof length_) == 0 &&
           std::memcmp(&area.envelope, &shape_.envelope, sizeof area.envelope) == 0;
  }

  // Any other area is compared by content: a copy of the staged area, or
  // the staged one after calls that could have changed it but did not.
  bool holds(const GkShape &area) const
  {
    return staged_.work != nullptr && area.numPoints > 0 && area.kind == kind_ &&
           area.numPoints == shape_.numPoints &&
           std::memcmp(area.points, points_.data(), points_.size() * sizeof(GkSysPoint)) == 0 &&
           std::memcmp(&area.envelope, &shape_.envelope, sizeof area.envelope) == 0;
  }

  // Makes `area`, equal to the staged copy, the shape isSource recognises.
  void follow(const GkShape &area)
  {
    source_ = &area;
    sourcePoints_ = area.points;
    mark_ = GksShapeChangeMark(&area);
    length_ = area.length;
  }

  GK_ERROR_CODE prepare(const GkShape &area)
  {
    std::free(staged_.work);
    staged_ = GkStagedShape{};
    source_ = nullptr;
    const uint64_t mark = GksShapeChangeMark(&area);
    points_.assign(area.points, area.points + area.numPoints);
    kind_ = area.kind;
    shape_ = area;
    shape_.points = points_.data();
    shape_.capacity = area.numPoints;
    shape_.zValues = nullptr;
    shape_.mValues = nullptr;
    shape_.coordRef = nullptr;
    staged_.shape = &shape_;
    const GK_ERROR_CODE rc = GksStageShape(&staged_, nullptr);
    if (rc != GK_SUCCESS) {
      std::free(staged_.work);
      staged_ = GkStagedShape{};
      return rc;
    }
    source_ = &area;
    sourcePoints_ = area.points;
    mark_ = mark;
    length_ = area.length;
    return rc;
  }

  const GkStagedShape *staged() const
  {
    return &staged_;
  }

private:
  GK_SHAPE_KIND kind_ = GK_SHAPE_NIL;
  std::vector<GkSysPoint> points_;
  GkShape shape_{};
  GkStagedShape staged_{};
  const GkShape *source_ = nullptr;
  const GkSysPoint *sourcePoints_ = nullptr;
  uint64_t mark_ = 0;
  double length_ = 0;
};

} // namespace

extern "C" {

const GkStagedShape *GksPreparedArea(const GkShape *area, GK_ERROR_CODE *rc)
{
  thread_local PreparedArea prepared;
  *rc = GK_SUCCESS;
  if (prepared.isSource(*area))
    return prepared.staged();
  if (prepared.holds(*area)) {
    prepared.follow(*area);
    return prepared.staged();
  }
  try {
    *rc = prepared.prepare(*area);
  } catch (const std::bad_alloc &) {
    *rc = GK_OUT_OF_MEMORY;
  }
  return *rc == GK_SUCCESS ? prepared.staged() : nullptr;
}

} // extern "C"
