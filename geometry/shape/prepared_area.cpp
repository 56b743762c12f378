// The per-thread prepared area: one staged copy of the last area asked for.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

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

  // The area is recognised by its content, never by its address: a caller
  // may change a shape in place or reuse freed memory for another one.
  bool holds(const GkShape &area) const
  {
    return staged_.work != nullptr && area.numPoints > 0 && area.kind == kind_ &&
           area.numPoints == shape_.numPoints &&
           std::memcmp(area.points, points_.data(), points_.size() * sizeof(GkSysPoint)) == 0 &&
           std::memcmp(&area.envelope, &shape_.envelope, sizeof area.envelope) == 0;
  }

  GK_ERROR_CODE prepare(const GkShape &area)
  {
    std::free(staged_.work);
    staged_ = GkStagedShape{};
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
    }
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
};

} // namespace

extern "C" {

const GkStagedShape *GksPreparedArea(const GkShape *area, GK_ERROR_CODE *rc)
{
  thread_local PreparedArea prepared;
  *rc = GK_SUCCESS;
  if (prepared.holds(*area))
    return prepared.staged();
  try {
    *rc = prepared.prepare(*area);
  } catch (const std::bad_alloc &) {
    *rc = GK_OUT_OF_MEMORY;
  }
  return *rc == GK_SUCCESS ? prepared.staged() : nullptr;
}

} // extern "C"
