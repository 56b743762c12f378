// Shape handles: create, attach and free, and one forwarding operation per
// package slot.
#include "le_shape.h"

#include "instance/instance_record.h"
#include "packages/handle_checks.h"

#include <cstdlib>

using le::check_handles;
using le::native;
using le::native_or_null;

namespace
{

constexpr const char *LABEL = le::PACKAGES_LABEL;

int32_t make_shape(const LE_SHAPE_PACKAGE *pkg, const LE_COORDREF *coordref, LE_SHAPE **out)
{
  auto *shape = static_cast<LE_SHAPE *>(calloc(1, sizeof(LE_SHAPE)));
  if (shape == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "shape", -12);
  shape->pkg = pkg;
  const int32_t status = pkg->create(native_or_null(coordref), &shape->handle);
  if (status != 0) {
    free(shape);
    return le::trace_failed_call(LABEL, __LINE__, "pkg->create(coordref, &shape->handle)", status);
  }
  *out = shape;
  return 0;
}

} // namespace

extern "C" int32_t LE_shape_create(LE_INSTANCE *instance, const LE_COORDREF *coordref,
                                   LE_SHAPE **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "shape", -65);
  *out = nullptr;
  if (instance == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance", -66);
  const auto *pkg = static_cast<const LE_SHAPE_PACKAGE *>(instance->shape_package);
  if (pkg == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance->ShapeBasicPkg",
                                  LE_PACKAGE_NOT_CONNECTED);
  return make_shape(pkg, coordref, out);
}

extern "C" int32_t LE_shape_create_by_example(const LE_SHAPE *prototype,
                                              const LE_COORDREF *coordref, LE_SHAPE **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "shape", -65);
  *out = nullptr;
  if (const int32_t status = check_handles({prototype}); status != 0)
    return status;
  return make_shape(prototype->pkg, coordref, out);
}

extern "C" int32_t LE_shape_attach_handle(LE_SHAPE *shape, VL_SHAPE *handle)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  if (shape->attached == 0 && shape->handle != nullptr)
    shape->pkg->free(shape->handle);
  shape->handle = handle;
  shape->attached = 1;
  return 0;
}

extern "C" void LE_shape_free(LE_SHAPE *shape)
{
  if (shape == nullptr || shape->pkg == nullptr)
    return;
  if (shape->attached == 0 && shape->handle != nullptr)
    shape->pkg->free(shape->handle);
  free(shape);
}

extern "C" int32_t LE_shape_get_native_handle(const LE_SHAPE *shape, VL_SHAPE **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  if (shape == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "shape", -66);
  *out = shape->handle;
  return 0;
}

extern "C" int32_t LE_shape_duplicate(const LE_SHAPE *src_shape, LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({src_shape, tgt_shape}); status != 0)
    return status;
  return src_shape->pkg->duplicate(native(src_shape), native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_line(int32_t num_pts, int32_t num_parts,
                                          const int32_t *part_offsets, const VL_POINT *point_array,
                                          const LFLOAT *z, const LFLOAT *measure,
                                          LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({tgt_shape}); status != 0)
    return status;
  return tgt_shape->pkg->generate_line(num_pts, num_parts, part_offsets, point_array, z, measure,
                                       native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_point(int32_t num_pts, const VL_POINT *point_array,
                                           const LFLOAT *z, const LFLOAT *measure,
                                           LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({tgt_shape}); status != 0)
    return status;
  return tgt_shape->pkg->generate_point(num_pts, point_array, z, measure, native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_polygon(int32_t num_pts, int32_t num_parts,
                                             const int32_t *part_offsets,
                                             const VL_POINT *point_array, const LFLOAT *z,
                                             const LFLOAT *measure, LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({tgt_shape}); status != 0)
    return status;
  return tgt_shape->pkg->generate_polygon(num_pts, num_parts, part_offsets, point_array, z, measure,
                                          native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_rectangle(const VL_ENVELOPE *rect, LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({tgt_shape}); status != 0)
    return status;
  return tgt_shape->pkg->generate_rectangle(rect, native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_simple_line(int32_t num_pts, int32_t num_parts,
                                                 const int32_t *part_offsets,
                                                 const VL_POINT *point_array, const LFLOAT *z,
                                                 const LFLOAT *measure, LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({tgt_shape}); status != 0)
    return status;
  return tgt_shape->pkg->generate_simple_line(num_pts, num_parts, part_offsets, point_array, z,
                                              measure, native(tgt_shape));
}

extern "C" int32_t LE_shape_generate_label_point(LE_SHAPE *shape, VL_POINT *pt)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->generate_label_point(native(shape), pt);
}

extern "C" int32_t LE_shape_change_coordref(const LE_SHAPE *src_shape, const LE_COORDREF *coord_ref,
                                            KP_GEOGTRAN geog_tran, LE_SHAPE *tgt_shape)
{
  if (const int32_t status = check_handles({src_shape, tgt_shape}); status != 0)
    return status;
  return src_shape->pkg->change_coordref(native(src_shape), native_or_null(coord_ref), geog_tran,
                                         native(tgt_shape));
}

extern "C" int32_t LE_shape_get_coordref(const LE_SHAPE *shape, LE_COORDREF *coord_ref)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_coordref(native(shape), native_or_null(coord_ref));
}

extern "C" int32_t LE_shape_set_coordref(LE_SHAPE *shape, const LE_COORDREF *coord_ref)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->set_coordref(native(shape), native_or_null(coord_ref));
}

extern "C" int32_t LE_shape_get_all_points(const LE_SHAPE *shape, VL_ROTATION_TYPE rotation,
                                           int32_t *part_offsets, int32_t *subpart_offsets,
                                           VL_POINT *point_array, LFLOAT *z, LFLOAT *measure)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_all_points(native(shape), rotation, part_offsets, subpart_offsets,
                                    point_array, z, measure);
}

extern "C" int32_t LE_shape_get_area(LE_SHAPE *shape, int32_t part_num, LFLOAT *area)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_area(native(shape), part_num, area);
}

extern "C" int32_t LE_shape_get_extent(LE_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_extent(native(shape), part_num, extent);
}

extern "C" int32_t LE_shape_get_Mrange(LE_SHAPE *shape, int32_t part_num, LFLOAT *mmin,
                                       LFLOAT *mmax)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_Mrange(native(shape), part_num, mmin, mmax);
}

extern "C" int32_t LE_shape_get_num_parts(const LE_SHAPE *shape, int32_t *num_parts,
                                          int32_t *num_subparts)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_num_parts(native(shape), num_parts, num_subparts);
}

extern "C" int32_t LE_shape_get_num_points(const LE_SHAPE *shape, int32_t part_num,
                                           int32_t subpart_num, int32_t *num_pts)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_num_points(native(shape), part_num, subpart_num, num_pts);
}

extern "C" int32_t LE_shape_get_num_subparts(const LE_SHAPE *shape, int32_t part_num,
                                             int32_t *num_subparts)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_num_subparts(native(shape), part_num, num_subparts);
}

extern "C" int32_t LE_shape_get_points(const LE_SHAPE *shape, int32_t part_num,
                                       VL_ROTATION_TYPE rotation, int32_t *subpart_offsets,
                                       VL_POINT *point_array, LFLOAT *z, LFLOAT *measure)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_points(native(shape), part_num, rotation, subpart_offsets, point_array, z,
                                measure);
}

extern "C" int32_t LE_shape_get_type(const LE_SHAPE *shape, int32_t *shape_type)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_type(native(shape), shape_type);
}

extern "C" int32_t LE_shape_get_Zrange(LE_SHAPE *shape, int32_t part_num, LFLOAT *zmin,
                                       LFLOAT *zmax)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->get_Zrange(native(shape), part_num, zmin, zmax);
}

extern "C" int32_t LE_shape_is_3D(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_3D(native(shape));
}

extern "C" int32_t LE_shape_is_line(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_line(native(shape));
}

extern "C" int32_t LE_shape_is_measured(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_measured(native(shape));
}

extern "C" int32_t LE_shape_is_multipart(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_multipart(native(shape));
}

extern "C" int32_t LE_shape_is_nil(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_nil(native(shape));
}

extern "C" int32_t LE_shape_is_point(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_point(native(shape));
}

extern "C" int32_t LE_shape_is_polygon(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_polygon(native(shape));
}

extern "C" int32_t LE_shape_is_simple_line(const LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->is_simple_line(native(shape));
}

extern "C" int32_t LE_shape_make_nil(LE_SHAPE *shape)
{
  if (const int32_t status = check_handles({shape}); status != 0)
    return status;
  return shape->pkg->make_nil(native(shape));
}

extern "C" int32_t _LE_output_shape(const LE_SHAPE *source, LE_SHAPE *target,
                                    LE_COORDREF *coordref_buffer)
{
  int32_t status = LE_shape_get_coordref(target, coordref_buffer);
  if (status != 0)
    return le::trace_failed_call(LABEL, __LINE__, "LE_shape_get_coordref(dst, buf_coordref)",
                                 status);
  status = LE_shape_change_coordref(source, coordref_buffer, nullptr, target);
  if (status != 0)
    return le::trace_failed_call(LABEL, __LINE__,
                                 "LE_shape_change_coordref(src, buf_coordref, NULL, dst)", status);
  return 0;
}
