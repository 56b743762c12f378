/* The client's shape handle and the records that travel with it: shapes
 * with their annotation and CAD data, coordinate references, annotation
 * and CAD records. Every operation but the frees and the liveness tests
 * answers -5 while the process holds no connection. Each VL_x calls its
 * implementation VL_x_API. */
#ifndef VLM_SHAPE_API_H
#define VLM_SHAPE_API_H

#include "gk_types.h"
#include "kpproj.h"
#include "vlm_anno_api.h"
#include "vlm_coordref_api.h"
#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 for a live shape (tag "HiL") or coordinate reference (tag "CrS"). */
int32_t VLS_shape_is_live(const VL_SHAPE *shape);
int32_t VLS_coordref_is_live(const VL_COORDREF *coordref);

/* A nil shape on a copy of `coord_ref` (a default one for NULL). -65 for
 * a null cell; -13 (the cell holds NULL); a mapped geometry status. */
VL_ERROR_CODE VL_shape_create(const VL_COORDREF *coord_ref, VL_SHAPE **shape);
VL_ERROR_CODE VL_shape_create_API(const VL_COORDREF *coord_ref, VL_SHAPE **shape);
/* Frees the shape with all it owns; nothing for NULL, a record that is no
 * shape, a read-only shape, or while no connection exists. */
void VL_shape_free(VL_SHAPE *shape);
void VL_shape_free_API(VL_SHAPE *shape);
/* Frees the first num_shapes records of an array an operation returned
 * (one block of records) with what each owns, then the array. Nothing for
 * NULL, a count below 1 or while no connection exists. */
void VL_shape_free_array(int32_t num_shapes, VL_SHAPE **shapelist);
void VL_shape_free_array_API(int32_t num_shapes, VL_SHAPE **shapelist);
/* Makes the shape nil; its annotation stays. -134; -84 while it has CAD
 * data (asked through VL_shape_has_cad). */
VL_ERROR_CODE VL_shape_make_nil(VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_make_nil_API(VL_SHAPE *shape);
/* Copies geometry, coordinate reference, annotation and CAD data into a
 * writable target; its compressed buffer stays. -134 for NULL. */
VL_ERROR_CODE VL_shape_duplicate(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_duplicate_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
/* A copy of `anno` on the shape, or none with NULL. -134; -157 read-only;
 * -71 not an annotation; -138 its leader (else placement) lies in another
 * coordinate reference. */
VL_ERROR_CODE VL_shape_set_anno(VL_SHAPE *shape, const VL_ANNO *anno);
VL_ERROR_CODE VL_shape_set_anno_API(VL_SHAPE *shape, const VL_ANNO *anno);
/* A copy of the shape's annotation into the caller's record. -134; -71;
 * -3 when the shape has none; -13. */
VL_ERROR_CODE VL_shape_get_anno(const VL_SHAPE *shape, VL_ANNO *anno);
VL_ERROR_CODE VL_shape_get_anno_API(const VL_SHAPE *shape, VL_ANNO *anno);
/* 1 for a live shape with an annotation; no connection is needed. */
int32_t VL_shape_has_anno(const VL_SHAPE *shape);
int32_t VL_shape_has_anno_API(const VL_SHAPE *shape);
/* Copies the CAD bytes of `cad` into the shape's own record (made when
 * missing). NULL or an empty record empties the shape's record, which
 * stays: the shape keeps its CAD lock. -134; -157; -125 not a CAD record;
 * -66 a length outside the record's buffer; -13. */
VL_ERROR_CODE VL_shape_set_cad(VL_SHAPE *shape, const VL_CAD *cad);
VL_ERROR_CODE VL_shape_set_cad_API(VL_SHAPE *shape, const VL_CAD *cad);
/* The shape's CAD bytes into the caller's record, whose buffer grows as
 * needed. -134; -125; -120 when the shape has no CAD data; -13. */
VL_ERROR_CODE VL_shape_get_cad(const VL_SHAPE *shape, VL_CAD *cad);
VL_ERROR_CODE VL_shape_get_cad_API(const VL_SHAPE *shape, VL_CAD *cad);
/* 1 for a live shape whose CAD record holds data; no connection is
 * needed. */
int32_t VL_shape_has_cad(const VL_SHAPE *shape);
int32_t VL_shape_has_cad_API(const VL_SHAPE *shape);
/* A copy of the shape's coordinate reference into the caller's. -134. */
VL_ERROR_CODE VL_shape_get_coordref(const VL_SHAPE *shape, VL_COORDREF *coord_ref);
VL_ERROR_CODE VL_shape_get_coordref_API(const VL_SHAPE *shape, VL_COORDREF *coord_ref);
/* Gives the shape, and its annotation's placement and leader, a copy of
 * `coord_ref`; the points keep their values. -134; -84 CAD record. */
VL_ERROR_CODE VL_shape_set_coordref(VL_SHAPE *shape, const VL_COORDREF *coord_ref);
VL_ERROR_CODE VL_shape_set_coordref_API(VL_SHAPE *shape, const VL_COORDREF *coord_ref);
/* Projects the source into `coord_ref` through `geog_tran` (or none) into
 * the target, with a copy of its annotation whose placement and leader
 * are projected too and whose text height and offsets are measured again
 * in the new plane units. -134; -84 for a source with a CAD record; -139
 * for a height or offset that is not above -0.5 system units; -1 when
 * the measure does not project to two points; a mapped geometry status.
 * The target's CAD record stays. */
VL_ERROR_CODE VL_shape_change_coordref(const VL_SHAPE *src_shape, const VL_COORDREF *coord_ref,
                                       KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_change_coordref_API(const VL_SHAPE *src_shape, const VL_COORDREF *coord_ref,
                                           KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape);

/* A new empty CAD record. -65; -13 (the cell holds NULL). */
VL_ERROR_CODE VL_cad_create(VL_CAD **cad);
VL_ERROR_CODE VL_cad_create_API(VL_CAD **cad);
/* Frees the buffer and the record, whose tag becomes "dAc"; NULL is
 * ignored. */
void VL_cad_free(VL_CAD *cad);
void VL_cad_free_API(VL_CAD *cad);
/* Zeroes the record and sets the tag. 0. */
VL_ERROR_CODE VLS_initialize_cad(VL_CAD *cad);
/* 0, or -125 for NULL or a record without the tag "CaD". */
VL_ERROR_CODE VLS_cad_info_ok(const VL_CAD *cad);
/* Makes the buffer hold at least `size` bytes (exactly `size` when it
 * grows); the length stays. -125; -13 (the record is left without a
 * buffer). */
VL_ERROR_CODE VLS_cad_allocate_buffer(VL_CAD *cad, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
