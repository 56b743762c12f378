// The shape and coordinate-reference packages over the geometry library:
// each operation calls the geometry operation of the same meaning and
// gives its status as the client library's. The predicates answer their
// truth value and the free operations 0.
#include "le_shape.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_measures.h"
#include "gk_shape.h"
#include "gk_transform.h"

namespace
{

// A geometry package's native shapes are geometry shapes.
const GkShape *gk(const VL_SHAPE *shape)
{
  return reinterpret_cast<const GkShape *>(shape);
}
GkShape *gk(VL_SHAPE *shape)
{
  return reinterpret_cast<GkShape *>(shape);
}

int32_t shape_create(const VL_COORDREF *coord_ref, VL_SHAPE **shape)
{
  return _LE_gk_to_vlm(GkShapeCreate(coord_ref, reinterpret_cast<GkShape **>(shape)));
}

int32_t shape_duplicate(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeDuplicate(gk(src_shape), gk(tgt_shape)));
}

int32_t shape_free(VL_SHAPE *shape)
{
  GkShapeFree(gk(shape));
  return 0;
}

int32_t shape_free_array(int32_t num_shapes, VL_SHAPE **shapelist)
{
  GkShapeFreeArray(num_shapes, reinterpret_cast<GkShape **>(shapelist));
  return 0;
}

int32_t shape_generate_line(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                            const VL_POINT *point_array, const LFLOAT *z, const LFLOAT *measure,
                            VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeGenerateLine(num_pts, num_parts, part_offsets, point_array, z,
                                           measure, gk(tgt_shape)));
}

int32_t shape_generate_point(int32_t num_pts, const VL_POINT *point_array, const LFLOAT *z,
                             const LFLOAT *measure, VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeGeneratePoint(num_pts, point_array, z, measure, gk(tgt_shape)));
}

int32_t shape_generate_polygon(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                               const VL_POINT *point_array, const LFLOAT *z, const LFLOAT *measure,
                               VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeGeneratePolygon(num_pts, num_parts, part_offsets, point_array, z,
                                              measure, gk(tgt_shape)));
}

int32_t shape_generate_rectangle(const VL_ENVELOPE *rect, VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeGenerateRectangle(rect, gk(tgt_shape)));
}

int32_t shape_generate_simple_line(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                                   const VL_POINT *point_array, const LFLOAT *z,
                                   const LFLOAT *measure, VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeGenerateSimpleLine(num_pts, num_parts, part_offsets, point_array, z,
                                                 measure, gk(tgt_shape)));
}

int32_t shape_generate_label_point(VL_SHAPE *shape, VL_POINT *pt)
{
  return _LE_gk_to_vlm(GkShapeGenerateLabelPoint(gk(shape), pt));
}

int32_t shape_change_coordref(const VL_SHAPE *src_shape, const VL_COORDREF *coord_ref,
                              KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape)
{
  return _LE_gk_to_vlm(GkShapeChangeCoordRef(gk(src_shape), coord_ref, geog_tran, gk(tgt_shape)));
}

int32_t shape_get_coordref(const VL_SHAPE *shape, VL_COORDREF *coord_ref)
{
  return _LE_gk_to_vlm(GkShapeGetCoordRef(gk(shape), coord_ref));
}

int32_t shape_set_coordref(VL_SHAPE *shape, const VL_COORDREF *coord_ref)
{
  return _LE_gk_to_vlm(GkShapeSetCoordRef(gk(shape), coord_ref));
}

int32_t shape_get_all_points(const VL_SHAPE *shape, VL_ROTATION_TYPE rotation,
                             int32_t *part_offsets, int32_t *subpart_offsets, VL_POINT *point_array,
                             LFLOAT *z, LFLOAT *measure)
{
  return _LE_gk_to_vlm(GkShapeGetAllPoints(gk(shape), rotation, part_offsets, subpart_offsets,
                                           point_array, z, measure));
}

int32_t shape_get_area(VL_SHAPE *shape, int32_t part_num, LFLOAT *area)
{
  return _LE_gk_to_vlm(GkShapeGetArea(gk(shape), part_num, area));
}

int32_t shape_get_extent(VL_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent)
{
  return _LE_gk_to_vlm(GkShapeGetExtent(gk(shape), part_num, extent));
}

int32_t shape_get_Mrange(VL_SHAPE *shape, int32_t part_num, LFLOAT *mmin, LFLOAT *mmax)
{
  return _LE_gk_to_vlm(GkShapeGetMRange(gk(shape), part_num, mmin, mmax));
}

int32_t shape_get_num_parts(const VL_SHAPE *shape, int32_t *num_parts, int32_t *num_subparts)
{
  return _LE_gk_to_vlm(GkShapeGetNumParts(gk(shape), num_parts, num_subparts));
}

int32_t shape_get_num_points(const VL_SHAPE *shape, int32_t part_num, int32_t subpart_num,
                             int32_t *num_pts)
{
  return _LE_gk_to_vlm(GkShapeGetNumPoints(gk(shape), part_num, subpart_num, num_pts));
}

int32_t shape_get_num_subparts(const VL_SHAPE *shape, int32_t part_num, int32_t *num_subparts)
{
  return _LE_gk_to_vlm(GkShapeGetNumSubParts(gk(shape), part_num, num_subparts));
}

int32_t shape_get_points(const VL_SHAPE *shape, int32_t part_num, VL_ROTATION_TYPE rotation,
                         int32_t *subpart_offsets, VL_POINT *point_array, LFLOAT *z,
                         LFLOAT *measure)
{
  return _LE_gk_to_vlm(
      GkShapeGetPoints(gk(shape), part_num, rotation, subpart_offsets, point_array, z, measure));
}

int32_t shape_get_type(const VL_SHAPE *shape, int32_t *shape_type)
{
  if (shape_type == nullptr)
    return -65;
  GK_SHAPE_KIND kind = 0;
  const int32_t status = _LE_gk_to_vlm(GkShapeGetType(gk(shape), &kind));
  if (status == 0)
    *shape_type = kind;
  return status;
}

int32_t shape_get_Zrange(VL_SHAPE *shape, int32_t part_num, LFLOAT *zmin, LFLOAT *zmax)
{
  return _LE_gk_to_vlm(GkShapeGetZRange(gk(shape), part_num, zmin, zmax));
}

int32_t shape_is_3D(const VL_SHAPE *shape)
{
  return GkShapeIs3D(gk(shape));
}

int32_t shape_is_line(const VL_SHAPE *shape)
{
  return GkShapeIsLine(gk(shape));
}

int32_t shape_is_measured(const VL_SHAPE *shape)
{
  return GkShapeIsMeasured(gk(shape));
}

int32_t shape_is_multipart(const VL_SHAPE *shape)
{
  return GkShapeIsMultipart(gk(shape));
}

int32_t shape_is_nil(const VL_SHAPE *shape)
{
  return GkShapeIsNil(gk(shape));
}

int32_t shape_is_point(const VL_SHAPE *shape)
{
  return GkShapeIsPoint(gk(shape));
}

int32_t shape_is_polygon(const VL_SHAPE *shape)
{
  return GkShapeIsPolygon(gk(shape));
}

int32_t shape_is_simple_line(const VL_SHAPE *shape)
{
  return GkShapeIsSimpleLine(gk(shape));
}

int32_t shape_make_nil(VL_SHAPE *shape)
{
  return _LE_gk_to_vlm(GkShapeMakeNil(gk(shape)));
}

int32_t coordref_create(VL_COORDREF **coordref)
{
  return _LE_gk_to_vlm(GkCoordRefCreate(coordref));
}

int32_t coordref_free(VL_COORDREF *coordref)
{
  GkCoordRefFree(coordref);
  return 0;
}

int32_t coordref_duplicate(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref)
{
  return _LE_gk_to_vlm(GkCoordRefDuplicate(src_ref, tgt_ref));
}

int32_t coordref_get_coordsys(const VL_COORDREF *coordref, KP_COORDSYS *cs)
{
  return _LE_gk_to_vlm(GkCoordRefGetCoordSys(coordref, cs));
}

int32_t coordref_get_description(const VL_COORDREF *coordref, char *description)
{
  return _LE_gk_to_vlm(GkCoordRefGetDescription(coordref, description));
}

int32_t coordref_get_id(const VL_COORDREF *coordref, int32_t *coordsys_id)
{
  return _LE_gk_to_vlm(GkCoordRefGetId(coordref, coordsys_id));
}

int32_t coordref_get_m(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits)
{
  return _LE_gk_to_vlm(GkCoordRefGetM(coordref, falsem, munits));
}

int32_t coordref_get_m_range(const VL_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value)
{
  return _LE_gk_to_vlm(GkCoordRefGetMRange(coordref, min_value, max_value));
}

int32_t coordref_get_xy(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                        LFLOAT *xyunits)
{
  return _LE_gk_to_vlm(GkCoordRefGetXY(coordref, falsex, falsey, xyunits));
}

int32_t coordref_get_xy_envelope(const VL_COORDREF *coordref, VL_ENVELOPE *extent)
{
  return _LE_gk_to_vlm(GkCoordRefGetXYEnvelope(coordref, extent));
}

int32_t coordref_get_z(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits)
{
  return _LE_gk_to_vlm(GkCoordRefGetZ(coordref, falsez, zunits));
}

int32_t coordref_get_z_range(const VL_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value)
{
  return _LE_gk_to_vlm(GkCoordRefGetZRange(coordref, min_value, max_value));
}

int32_t coordref_set_coordsys(VL_COORDREF *coordref, KP_COORDSYS cs)
{
  return _LE_gk_to_vlm(GkCoordRefSetCoordSys(coordref, cs));
}

int32_t coordref_set_by_description(VL_COORDREF *coordref, const char *description)
{
  return _LE_gk_to_vlm(GkCoordRefSetByDescription(coordref, description));
}

int32_t coordref_set_by_id(VL_COORDREF *coordref, int32_t coordsys_id)
{
  return _LE_gk_to_vlm(GkCoordRefSetById(coordref, coordsys_id));
}

int32_t coordref_set_m(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits)
{
  return _LE_gk_to_vlm(GkCoordRefSetM(coordref, falsem, munits));
}

int32_t coordref_set_m_by_range(VL_COORDREF *coordref, LFLOAT min_mvalue, LFLOAT max_mvalue)
{
  return _LE_gk_to_vlm(GkCoordRefSetMByRange(coordref, min_mvalue, max_mvalue));
}

int32_t coordref_set_xy(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey, LFLOAT xyunits)
{
  return _LE_gk_to_vlm(GkCoordRefSetXY(coordref, falsex, falsey, xyunits));
}

int32_t coordref_set_xy_by_envelope(VL_COORDREF *coordref, const VL_ENVELOPE *extent)
{
  return _LE_gk_to_vlm(GkCoordRefSetXYByEnvelope(coordref, extent));
}

int32_t coordref_set_z(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits)
{
  return _LE_gk_to_vlm(GkCoordRefSetZ(coordref, falsez, zunits));
}

int32_t coordref_set_z_by_range(VL_COORDREF *coordref, LFLOAT min_zvalue, LFLOAT max_zvalue)
{
  return _LE_gk_to_vlm(GkCoordRefSetZByRange(coordref, min_zvalue, max_zvalue));
}

} // namespace

extern "C" const LE_SHAPE_PACKAGE g_DEFAULTShapeBasicPackage = {shape_create,
                                                                shape_duplicate,
                                                                shape_free,
                                                                shape_free_array,
                                                                shape_generate_line,
                                                                shape_generate_point,
                                                                shape_generate_polygon,
                                                                shape_generate_rectangle,
                                                                shape_generate_simple_line,
                                                                shape_generate_label_point,
                                                                shape_change_coordref,
                                                                shape_get_coordref,
                                                                shape_set_coordref,
                                                                shape_get_all_points,
                                                                shape_get_area,
                                                                shape_get_extent,
                                                                shape_get_Mrange,
                                                                shape_get_num_parts,
                                                                shape_get_num_points,
                                                                shape_get_num_subparts,
                                                                shape_get_points,
                                                                shape_get_type,
                                                                shape_get_Zrange,
                                                                shape_is_3D,
                                                                shape_is_line,
                                                                shape_is_measured,
                                                                shape_is_multipart,
                                                                shape_is_nil,
                                                                shape_is_point,
                                                                shape_is_polygon,
                                                                shape_is_simple_line,
                                                                shape_make_nil};

extern "C" const LE_COORDREF_PACKAGE g_GkCoordRefPackageImpl = {coordref_create,
                                                                coordref_free,
                                                                coordref_duplicate,
                                                                coordref_get_coordsys,
                                                                coordref_get_description,
                                                                coordref_get_id,
                                                                coordref_get_m,
                                                                coordref_get_m_range,
                                                                coordref_get_xy,
                                                                coordref_get_xy_envelope,
                                                                coordref_get_z,
                                                                coordref_get_z_range,
                                                                coordref_set_coordsys,
                                                                coordref_set_by_description,
                                                                coordref_set_by_id,
                                                                coordref_set_m,
                                                                coordref_set_m_by_range,
                                                                coordref_set_xy,
                                                                coordref_set_xy_by_envelope,
                                                                coordref_set_z,
                                                                coordref_set_z_by_range};

extern "C" int32_t LE_instance_set_package_shape_basic_default(LE_INSTANCE *instance)
{
  return LE_instance_set_package(instance, LE_PACKAGE_SHAPE, &g_DEFAULTShapeBasicPackage);
}

extern "C" int32_t LE_instance_set_package_coordref_default(LE_INSTANCE *instance)
{
  return LE_instance_set_package(instance, LE_PACKAGE_COORDREF, &g_GkCoordRefPackageImpl);
}
