// Shape values of the current row: decoded from the compact form into
// the caller's shape, in the column's coordinate reference or projected
// into the stream's output coordinate reference.
#include "connection/fetch/fetch_steps.h"

#include "gk_coordref.h"
#include "util/geometry/geometry_services.h"
#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"

#include <cstring>
#include <initializer_list>

using namespace fetchsteps;

namespace
{

constexpr int32_t largest_shape_kind = 999;

// The point arrays of a shape, moved between the row's value and the
// caller's shape.
struct PointStorage {
  GkSysPoint *points;
  int64_t *z;
  int64_t *m;
  int32_t capacity;
};

PointStorage take(GkShape &shape)
{
  const PointStorage storage{shape.points, shape.zValues, shape.mValues, shape.capacity};
  shape.points = nullptr;
  shape.zValues = nullptr;
  shape.mValues = nullptr;
  shape.capacity = 0;
  return storage;
}

void give(GkShape &shape, const PointStorage &storage)
{
  shape.points = storage.points;
  shape.zValues = storage.z;
  shape.mValues = storage.m;
  shape.capacity = storage.capacity;
}

VL_ERROR_CODE decode(VL_SHAPE *value, int32_t flags)
{
  if (value->compressed == nullptr) { // a nil shape
    value->geometry.numPoints = 0;
    return 0;
  }
  VL_ERROR_CODE status = client_status(VLS_feature_uncompress(0, value));
  GkShape &g = value->geometry;
  if (status == 0 && (flags & VL_ENTITY_Z) != 0 && g.zValues == nullptr && g.numPoints > 0)
    status = VLS_map_shape_error_to_client(
        GksShapeAllocate(&g, g.numPoints, 1, g.mValues != nullptr ? 1 : 0));
  return status;
}

VL_ERROR_CODE copy_cad(const VL_CAD *from, VL_SHAPE *target)
{
  if (target->cad == nullptr)
    if (const VL_ERROR_CODE status = VL_cad_create_API(&target->cad); status != 0)
      return status;
  if (const VL_ERROR_CODE status = VLS_cad_allocate_buffer(target->cad, from->cad_length);
      status != 0)
    return status;
  std::memcpy(target->cad->cad_buffer, from->cad_buffer, static_cast<size_t>(from->cad_length));
  target->cad->cad_length = from->cad_length;
  return 0;
}

// The column's coordinate reference on the shape and its annotation.
VL_ERROR_CODE set_coordref(const VL_COORDREF *coordref, VL_SHAPE *target)
{
  if (coordref == nullptr)
    return 0;
  GK_ERROR_CODE status = GkCoordRefDuplicate(coordref, target->geometry.coordRef);
  if (status == GK_SUCCESS && target->anno != nullptr) {
    for (GkShape *part : {target->anno->placement, target->anno->leader_line})
      if (status == GK_SUCCESS && part != nullptr)
        status = GkCoordRefDuplicate(coordref, part->coordRef);
  }
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_unpack_shape(VL_STREAM *, VL_SHAPE *value, int32_t flags,
                                                 VL_SHAPE *target)
{
  GkShape &v = value->geometry;
  GkShape &t = target->geometry;
  const PointStorage own = take(v);
  give(v, take(t));
  const VL_ERROR_CODE status = decode(value, flags);
  give(t, take(v));
  give(v, own);
  t.numPoints = status == 0 ? v.numPoints : 0;
  t.kind = status == 0 ? v.kind : static_cast<GK_SHAPE_KIND>(GK_SHAPE_NIL);
  GksShapeSetExtentFlag(&t, 0);
  GksShapeSetAreaFlag(&t, 0);
  GksShapeSetLengthFlag(&t, 0);
  if (status != 0)
    return status;
  if (VLS_comp_feature_has_anno(value) != 0) {
    if (target->anno == nullptr && VLS_anno_create(&target->anno) != 0)
      return out_of_memory;
    if (const VL_ERROR_CODE copied = client_status(VLS_anno_copy(value->anno, target->anno));
        copied != 0)
      return copied;
  } else if (target->anno != nullptr) {
    VL_shape_set_anno_API(target, nullptr);
  }
  if (VLS_comp_feature_has_cad(value) != 0)
    return copy_cad(value->cad, target);
  if (target->cad != nullptr)
    target->cad->cad_length = 0;
  return 0;
}

VL_ERROR_CODE fetchsteps::shape_into(VL_STREAM &stream, int32_t index, VL_SHAPE *shape)
{
  auto *value = static_cast<VL_SHAPE *>(stream.row.values[index]);
  const VL_COORDREF *coordref =
      stream.column_coordrefs != nullptr ? stream.column_coordrefs[index] : nullptr;
  const int32_t flags = stream.column_shape_flags != nullptr ? stream.column_shape_flags[index] : 0;
  VL_SHAPE *target = shape;
  if (stream.output_coordref != nullptr)
    if (const VL_ERROR_CODE status = VL_shape_create_API(coordref, &target); status != 0)
      return status;
  VL_ERROR_CODE status = VLS_stream_unpack_shape(&stream, value, flags, target);
  if (status == 0)
    status = set_coordref(coordref, target);
  if (target != shape) {
    if (status == 0)
      status = VL_shape_change_coordref_API(target, stream.output_coordref, stream.output_geogtran,
                                            shape);
    VL_shape_free_API(target);
  }
  return status;
}

extern "C" VL_ERROR_CODE VL_stream_get_shape_API(VL_STREAM *stream, int16_t column, VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (!VLS_shape_is_live(shape))
    return VLS_stream_return(stream, invalid_shape_handle, 1);
  VL_ERROR_CODE status = VLS_stream_check_get_column(stream, column - 1, VL_SHAPE_TYPE, shape);
  if (status == 0)
    status = shape_into(*stream, column - 1, shape);
  if (status == 0 && static_cast<int32_t>(shape->geometry.kind) > largest_shape_kind)
    status = invalid_shape;
  return VLS_stream_return(stream, status, 1);
}
