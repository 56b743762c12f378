/* Shape and coordinate-reference handles: a native object paired with the
 * package of operations serving it. Packages over the client library are
 * bound by name once per process; packages over the geometry library may
 * be installed per instance. Each handle operation takes the arguments of
 * the client operation of the same name with handles in place of native
 * objects: -66 for a null handle, LE_PACKAGE_NOT_CONNECTED for a handle
 * without a package, -1 for two handles of different packages; a
 * coordinate-reference argument of a shape operation may be null. */
#ifndef LE_SHAPE_H
#define LE_SHAPE_H

#include "le_package.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_relate_api.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The shape package, in slot order. */
typedef struct LE_SHAPE_PACKAGE {
  int32_t (*create)(const VL_COORDREF *coord_ref, VL_SHAPE **shape);
  int32_t (*duplicate)(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
  int32_t (*free)(VL_SHAPE *shape);
  int32_t (*free_array)(int32_t num_shapes, VL_SHAPE **shapelist);
  int32_t (*generate_line)(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                           const VL_POINT *point_array, const LFLOAT *z, const LFLOAT *measure,
                           VL_SHAPE *tgt_shape);
  int32_t (*generate_point)(int32_t num_pts, const VL_POINT *point_array, const LFLOAT *z,
                            const LFLOAT *measure, VL_SHAPE *tgt_shape);
  int32_t (*generate_polygon)(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                              const VL_POINT *point_array, const LFLOAT *z, const LFLOAT *measure,
                              VL_SHAPE *tgt_shape);
  int32_t (*generate_rectangle)(const VL_ENVELOPE *rect, VL_SHAPE *tgt_shape);
  int32_t (*generate_simple_line)(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                                  const VL_POINT *point_array, const LFLOAT *z,
                                  const LFLOAT *measure, VL_SHAPE *tgt_shape);
  int32_t (*generate_label_point)(VL_SHAPE *shape, VL_POINT *pt);
  int32_t (*change_coordref)(const VL_SHAPE *src_shape, const VL_COORDREF *coord_ref,
                             KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape);
  int32_t (*get_coordref)(const VL_SHAPE *shape, VL_COORDREF *coord_ref);
  int32_t (*set_coordref)(VL_SHAPE *shape, const VL_COORDREF *coord_ref);
  int32_t (*get_all_points)(const VL_SHAPE *shape, VL_ROTATION_TYPE rotation, int32_t *part_offsets,
                            int32_t *subpart_offsets, VL_POINT *point_array, LFLOAT *z,
                            LFLOAT *measure);
  int32_t (*get_area)(VL_SHAPE *shape, int32_t part_num, LFLOAT *area);
  int32_t (*get_extent)(VL_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent);
  int32_t (*get_Mrange)(VL_SHAPE *shape, int32_t part_num, LFLOAT *mmin, LFLOAT *mmax);
  int32_t (*get_num_parts)(const VL_SHAPE *shape, int32_t *num_parts, int32_t *num_subparts);
  int32_t (*get_num_points)(const VL_SHAPE *shape, int32_t part_num, int32_t subpart_num,
                            int32_t *num_pts);
  int32_t (*get_num_subparts)(const VL_SHAPE *shape, int32_t part_num, int32_t *num_subparts);
  int32_t (*get_points)(const VL_SHAPE *shape, int32_t part_num, VL_ROTATION_TYPE rotation,
                        int32_t *subpart_offsets, VL_POINT *point_array, LFLOAT *z,
                        LFLOAT *measure);
  int32_t (*get_type)(const VL_SHAPE *shape, int32_t *shape_type);
  int32_t (*get_Zrange)(VL_SHAPE *shape, int32_t part_num, LFLOAT *zmin, LFLOAT *zmax);
  int32_t (*is_3D)(const VL_SHAPE *shape);
  int32_t (*is_line)(const VL_SHAPE *shape);
  int32_t (*is_measured)(const VL_SHAPE *shape);
  int32_t (*is_multipart)(const VL_SHAPE *shape);
  int32_t (*is_nil)(const VL_SHAPE *shape);
  int32_t (*is_point)(const VL_SHAPE *shape);
  int32_t (*is_polygon)(const VL_SHAPE *shape);
  int32_t (*is_simple_line)(const VL_SHAPE *shape);
  int32_t (*make_nil)(VL_SHAPE *shape);
} LE_SHAPE_PACKAGE;

/* The coordinate-reference package, in slot order. */
typedef struct LE_COORDREF_PACKAGE {
  int32_t (*create)(VL_COORDREF **coordref);
  int32_t (*free)(VL_COORDREF *coordref);
  int32_t (*duplicate)(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref);
  int32_t (*get_coordsys)(const VL_COORDREF *coordref, KP_COORDSYS *cs);
  int32_t (*get_description)(const VL_COORDREF *coordref, char *description);
  int32_t (*get_id)(const VL_COORDREF *coordref, int32_t *coordsys_id);
  int32_t (*get_m)(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits);
  int32_t (*get_m_range)(const VL_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value);
  int32_t (*get_xy)(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey, LFLOAT *xyunits);
  int32_t (*get_xy_envelope)(const VL_COORDREF *coordref, VL_ENVELOPE *extent);
  int32_t (*get_z)(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits);
  int32_t (*get_z_range)(const VL_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value);
  int32_t (*set_coordsys)(VL_COORDREF *coordref, KP_COORDSYS cs);
  int32_t (*set_by_description)(VL_COORDREF *coordref, const char *description);
  int32_t (*set_by_id)(VL_COORDREF *coordref, int32_t coordsys_id);
  int32_t (*set_m)(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits);
  int32_t (*set_m_by_range)(VL_COORDREF *coordref, LFLOAT min_mvalue, LFLOAT max_mvalue);
  int32_t (*set_xy)(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey, LFLOAT xyunits);
  int32_t (*set_xy_by_envelope)(VL_COORDREF *coordref, const VL_ENVELOPE *extent);
  int32_t (*set_z)(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits);
  int32_t (*set_z_by_range)(VL_COORDREF *coordref, LFLOAT min_zvalue, LFLOAT max_zvalue);
} LE_COORDREF_PACKAGE;

typedef struct LE_COORDREF {
  VL_COORDREF *handle;
  const LE_COORDREF_PACKAGE *pkg;
  int32_t attached; /* 1: the native object is borrowed */
} LE_COORDREF;

typedef struct LE_SHAPE {
  VL_SHAPE *handle;
  const LE_SHAPE_PACKAGE *pkg;
  int32_t attached; /* 1: the native object is borrowed */
} LE_SHAPE;

/* The packages over the client library, filled by _LE_load_VLM_library. */
extern LE_SHAPE_PACKAGE g_VLMShapeBasicPackage;
extern LE_COORDREF_PACKAGE g_VLMCoordrefPackage;

/* Opens the client library by its portable name and resolves its shape
 * and coordinate-reference operations; nothing after the first success.
 * -1 when the library cannot be opened. */
int32_t _LE_load_VLM_library(void);
int32_t LE_instance_set_package_shape_basic_VLM(LE_INSTANCE *instance);
int32_t LE_instance_set_package_coordref_VLM(LE_INSTANCE *instance);

/* The packages over the geometry library, and their installation. */
extern const LE_SHAPE_PACKAGE g_DEFAULTShapeBasicPackage;
extern const LE_COORDREF_PACKAGE g_GkCoordRefPackageImpl;
int32_t LE_instance_set_package_shape_basic_default(LE_INSTANCE *instance);
int32_t LE_instance_set_package_coordref_default(LE_INSTANCE *instance);

/* Projects `source` into `target` on the target's coordinate reference,
 * read into `coordref_buffer` (a coordinate reference of the package). */
int32_t _LE_output_shape(const LE_SHAPE *source, LE_SHAPE *target, LE_COORDREF *coordref_buffer);

/* The client status of a geometry-library status: 0 stays 0, an unknown
 * status gives -1. */
int32_t _LE_gk_to_vlm(int32_t status);

/* A handle of the instance's package (create) or of the prototype's
 * (create_by_example) with a new native object. */
int32_t LE_shape_create(LE_INSTANCE *instance, const LE_COORDREF *coordref, LE_SHAPE **out);
int32_t LE_shape_create_by_example(const LE_SHAPE *prototype, const LE_COORDREF *coordref,
                                   LE_SHAPE **out);
int32_t LE_shape_attach_handle(LE_SHAPE *shape, VL_SHAPE *native);
void LE_shape_free(LE_SHAPE *shape);
int32_t LE_shape_get_native_handle(const LE_SHAPE *shape, VL_SHAPE **out);
int32_t LE_coordref_create(LE_INSTANCE *instance, LE_COORDREF **out);
int32_t LE_coordref_create_by_example(const LE_COORDREF *prototype, LE_COORDREF **out);
int32_t LE_coordref_attach_handle(LE_COORDREF *coordref, VL_COORDREF *native);
void LE_coordref_free(LE_COORDREF *coordref);
int32_t LE_coordref_get_native_handle(const LE_COORDREF *coordref, VL_COORDREF **out);

int32_t LE_shape_duplicate(const LE_SHAPE *src_shape, LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_line(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                               const VL_POINT *point_array, const LFLOAT *z, const LFLOAT *measure,
                               LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_point(int32_t num_pts, const VL_POINT *point_array, const LFLOAT *z,
                                const LFLOAT *measure, LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_polygon(int32_t num_pts, int32_t num_parts, const int32_t *part_offsets,
                                  const VL_POINT *point_array, const LFLOAT *z,
                                  const LFLOAT *measure, LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_rectangle(const VL_ENVELOPE *rect, LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_simple_line(int32_t num_pts, int32_t num_parts,
                                      const int32_t *part_offsets, const VL_POINT *point_array,
                                      const LFLOAT *z, const LFLOAT *measure, LE_SHAPE *tgt_shape);
int32_t LE_shape_generate_label_point(LE_SHAPE *shape, VL_POINT *pt);
int32_t LE_shape_change_coordref(const LE_SHAPE *src_shape, const LE_COORDREF *coord_ref,
                                 KP_GEOGTRAN geog_tran, LE_SHAPE *tgt_shape);
int32_t LE_shape_get_coordref(const LE_SHAPE *shape, LE_COORDREF *coord_ref);
int32_t LE_shape_set_coordref(LE_SHAPE *shape, const LE_COORDREF *coord_ref);
int32_t LE_shape_get_all_points(const LE_SHAPE *shape, VL_ROTATION_TYPE rotation,
                                int32_t *part_offsets, int32_t *subpart_offsets,
                                VL_POINT *point_array, LFLOAT *z, LFLOAT *measure);
int32_t LE_shape_get_area(LE_SHAPE *shape, int32_t part_num, LFLOAT *area);
int32_t LE_shape_get_extent(LE_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent);
int32_t LE_shape_get_Mrange(LE_SHAPE *shape, int32_t part_num, LFLOAT *mmin, LFLOAT *mmax);
int32_t LE_shape_get_num_parts(const LE_SHAPE *shape, int32_t *num_parts, int32_t *num_subparts);
int32_t LE_shape_get_num_points(const LE_SHAPE *shape, int32_t part_num, int32_t subpart_num,
                                int32_t *num_pts);
int32_t LE_shape_get_num_subparts(const LE_SHAPE *shape, int32_t part_num, int32_t *num_subparts);
int32_t LE_shape_get_points(const LE_SHAPE *shape, int32_t part_num, VL_ROTATION_TYPE rotation,
                            int32_t *subpart_offsets, VL_POINT *point_array, LFLOAT *z,
                            LFLOAT *measure);
int32_t LE_shape_get_type(const LE_SHAPE *shape, int32_t *shape_type);
int32_t LE_shape_get_Zrange(LE_SHAPE *shape, int32_t part_num, LFLOAT *zmin, LFLOAT *zmax);
int32_t LE_shape_is_3D(const LE_SHAPE *shape);
int32_t LE_shape_is_line(const LE_SHAPE *shape);
int32_t LE_shape_is_measured(const LE_SHAPE *shape);
int32_t LE_shape_is_multipart(const LE_SHAPE *shape);
int32_t LE_shape_is_nil(const LE_SHAPE *shape);
int32_t LE_shape_is_point(const LE_SHAPE *shape);
int32_t LE_shape_is_polygon(const LE_SHAPE *shape);
int32_t LE_shape_is_simple_line(const LE_SHAPE *shape);
int32_t LE_shape_make_nil(LE_SHAPE *shape);

int32_t LE_coordref_duplicate(const LE_COORDREF *src_ref, LE_COORDREF *tgt_ref);
int32_t LE_coordref_get_coordsys(const LE_COORDREF *coordref, KP_COORDSYS *cs);
int32_t LE_coordref_get_description(const LE_COORDREF *coordref, char *description);
int32_t LE_coordref_get_id(const LE_COORDREF *coordref, int32_t *coordsys_id);
int32_t LE_coordref_get_m(const LE_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits);
int32_t LE_coordref_get_m_range(const LE_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value);
int32_t LE_coordref_get_xy(const LE_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                           LFLOAT *xyunits);
int32_t LE_coordref_get_xy_envelope(const LE_COORDREF *coordref, VL_ENVELOPE *extent);
int32_t LE_coordref_get_z(const LE_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits);
int32_t LE_coordref_get_z_range(const LE_COORDREF *coordref, LFLOAT *min_value, LFLOAT *max_value);
int32_t LE_coordref_set_coordsys(LE_COORDREF *coordref, KP_COORDSYS cs);
int32_t LE_coordref_set_by_description(LE_COORDREF *coordref, const char *description);
int32_t LE_coordref_set_by_id(LE_COORDREF *coordref, int32_t coordsys_id);
int32_t LE_coordref_set_m(LE_COORDREF *coordref, LFLOAT falsem, LFLOAT munits);
int32_t LE_coordref_set_m_by_range(LE_COORDREF *coordref, LFLOAT min_mvalue, LFLOAT max_mvalue);
int32_t LE_coordref_set_xy(LE_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey, LFLOAT xyunits);
int32_t LE_coordref_set_xy_by_envelope(LE_COORDREF *coordref, const VL_ENVELOPE *extent);
int32_t LE_coordref_set_z(LE_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits);
int32_t LE_coordref_set_z_by_range(LE_COORDREF *coordref, LFLOAT min_zvalue, LFLOAT max_zvalue);

#ifdef __cplusplus
}
#endif

#endif
