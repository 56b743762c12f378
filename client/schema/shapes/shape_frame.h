// The steps the client's shape operations share: the geometry status as a
// client status, the handle checks, and what an operation's class does to
// its target's annotation and CAD data after a successful call.
#ifndef VLM_SCHEMA_SHAPES_SHAPE_FRAME_H
#define VLM_SCHEMA_SHAPES_SHAPE_FRAME_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_shape.h"

namespace vls::shapes
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE cad_locked = -84;
constexpr VL_ERROR_CODE invalid_shape = -134;
constexpr VL_ERROR_CODE read_only_shape = -157;

inline VL_ERROR_CODE mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

// -999 as a public caller sees it.
inline VL_ERROR_CODE public_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? no_memory : status;
}

// The geometry record of a handle, or null for a null handle, so that the
// geometry library answers a missing shape itself.
inline GkShape *geometry_of(VL_SHAPE *shape)
{
  return shape != nullptr ? &shape->geometry : nullptr;
}
inline const GkShape *geometry_of(const VL_SHAPE *shape)
{
  return shape != nullptr ? &shape->geometry : nullptr;
}

// A shape may not be edited in place while it holds a CAD record, even an
// empty one.
inline bool is_cad_locked(const VL_SHAPE *shape)
{
  return shape->cad != nullptr;
}

bool is_read_only(const VL_SHAPE *shape);

// A copy of `source` in the slot (a new record when it is empty), or an
// empty slot without one. 0, -13 or the copy's status.
VL_ERROR_CODE anno_copy_or_free(const VL_ANNO *source, VL_ANNO *&slot);

// Frees and clears the target's CAD record.
void drop_cad(VL_SHAPE *target);

// A target derived from one source: the source's annotation copied (or the
// target's dropped), the target's CAD record dropped whatever the copy
// answered; the copy's status.
VL_ERROR_CODE after_derived(const VL_SHAPE *source, VL_SHAPE *target);

// A target holding new geometry loses its annotation and CAD record.
void after_new_geometry(VL_SHAPE *target);

} // namespace vls::shapes

#endif
