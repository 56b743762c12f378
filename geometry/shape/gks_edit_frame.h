/* The frame shared by the editors: checks, conversion of plane points, and
   a change that is verified and rolled back on failure. */
#ifndef GKS_EDIT_FRAME_H
#define GKS_EDIT_FRAME_H

#include <vector>

#include "gk_edit.h"
#include "shape/gks_edit.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

namespace gkedit {

inline GK_ERROR_CODE check_writable(const GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  return GkpIsReadOnly(shape) ? GK_READ_ONLY_SHAPE : GK_SUCCESS;
}

// Converts plane points into system records.
inline GK_ERROR_CODE to_system(const GkShape *shape, const VL_VLMPOINT *points, int32_t n,
                               std::vector<GkSysPoint3M> *out) {
  out->resize(static_cast<size_t>(n));
  static_assert(sizeof(VL_VLMPOINT) == 4 * sizeof(double), "packed plane points");
  static_assert(sizeof(GkSysPoint3M) == 4 * sizeof(int64_t), "packed system points");
  return GksPointsToSystem(shape->coordRef, n, reinterpret_cast<const double *>(points),
                           reinterpret_cast<int64_t *>(out->data()));
}

// Runs change on the shape, then verifies; any failure restores the shape.
template <typename F>
GK_ERROR_CODE edit(GkShape *shape, F change) {
  GkShapeSnapshot *snapshot = GksShapeSaveCopy(shape);
  if (snapshot == nullptr) return GK_OUT_OF_MEMORY;
  GK_ERROR_CODE rc = change();
  if (rc == GK_SUCCESS) {
    GksShapeSetCalcFlags(shape, 0);
    rc = GksShapeVerify(shape);
  }
  if (rc != GK_SUCCESS) GksShapeRestoreCopy(snapshot, shape);
  GksShapeFreeCopy(snapshot);
  return rc;
}

// Entries equal on x and y, and on z when the shape has z values.
inline bool same_entry(const GkShape *shape, int32_t i, const GkSysPoint3M &p) {
  return shape->points[i].x == p.x && shape->points[i].y == p.y &&
         (shape->zValues == nullptr || shape->zValues[i] == p.z);
}

inline GK_ERROR_CODE reserve_more(GkShape *shape, int32_t extra) {
  const int64_t room = static_cast<int64_t>(shape->numPoints) + extra;
  if (room > INT32_MAX) return GK_TOO_MANY_POINTS;
  return GksShapeAllocate(shape, static_cast<int32_t>(room), 0, 0);
}

}  // namespace gkedit

#endif
