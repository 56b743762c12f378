/* Coordinate references: false origins and units of x and y, z and
 * measures, the precision of the stored integers, and a coordinate system
 * with its spatial-reference id. Every operation answers -5 while the
 * process holds no connection (VL_coordref_free then frees nothing) and
 * -141 for a handle that is no coordinate reference; geometry statuses
 * become client statuses (-65 null argument, -66 bad value, -13 no memory,
 * -58 inside-out envelope, -142 unknown code, -143 unreadable text). A
 * failed operation changes nothing. Each VL_x calls its implementation
 * VL_x_API. */
#ifndef VLM_COORDREF_API_H
#define VLM_COORDREF_API_H

#include "gk_types.h"
#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Units 1, origins 0, basic precision, srid 0, no coordinate system. */
VL_ERROR_CODE VL_coordref_create(VL_COORDREF **coordref);
VL_ERROR_CODE VL_coordref_create_API(VL_COORDREF **coordref);
/* Frees the record and its coordinate system; NULL or a record that is no
 * coordinate reference is ignored. */
void VL_coordref_free(VL_COORDREF *coordref);
void VL_coordref_free_API(VL_COORDREF *coordref);
/* The target takes every value of the source, srid included, and a copy
 * of its coordinate system. */
VL_ERROR_CODE VL_coordref_duplicate(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref);
VL_ERROR_CODE VL_coordref_duplicate_API(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref);

/* A copy the caller deletes with kp_coordsys_del, or NULL without one. */
VL_ERROR_CODE VL_coordref_get_coordsys(const VL_COORDREF *coordref, KP_COORDSYS *cs);
VL_ERROR_CODE VL_coordref_get_coordsys_API(const VL_COORDREF *coordref, KP_COORDSYS *cs);
/* The coordinate system's text, "UNKNOWN" without one, into a buffer of
 * GK_DESCRIPTION_SIZE (1024) characters. */
VL_ERROR_CODE VL_coordref_get_description(const VL_COORDREF *coordref, char *description);
VL_ERROR_CODE VL_coordref_get_description_API(const VL_COORDREF *coordref, char *description);
/* The catalogue code of the coordinate system, 0 for none. */
VL_ERROR_CODE VL_coordref_get_id(const VL_COORDREF *coordref, int32_t *coordsys_id);
VL_ERROR_CODE VL_coordref_get_id_API(const VL_COORDREF *coordref, int32_t *coordsys_id);
VL_ERROR_CODE VL_coordref_get_m(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits);
VL_ERROR_CODE VL_coordref_get_m_API(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits);
VL_ERROR_CODE VL_coordref_get_m_range(const VL_COORDREF *coordref, LFLOAT *min_value,
                                      LFLOAT *max_value);
VL_ERROR_CODE VL_coordref_get_m_range_API(const VL_COORDREF *coordref, LFLOAT *min_value,
                                          LFLOAT *max_value);
/* 0 (basic), 32 or 64. */
VL_ERROR_CODE VL_coordref_get_precision(const VL_COORDREF *coordref, int32_t *precision);
VL_ERROR_CODE VL_coordref_get_precision_API(const VL_COORDREF *coordref, int32_t *precision);
VL_ERROR_CODE VL_coordref_get_srid(const VL_COORDREF *coordref, int32_t *srid);
VL_ERROR_CODE VL_coordref_get_srid_API(const VL_COORDREF *coordref, int32_t *srid);
VL_ERROR_CODE VL_coordref_get_xy(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                                 LFLOAT *xyunits);
VL_ERROR_CODE VL_coordref_get_xy_API(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                                     LFLOAT *xyunits);
/* From the false origin to origin + limit / units on both axes (limit
 * 2147483645, or 9007199254740990 at 64-bit precision). */
VL_ERROR_CODE VL_coordref_get_xy_envelope(const VL_COORDREF *coordref, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_coordref_get_xy_envelope_API(const VL_COORDREF *coordref, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_coordref_get_z(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits);
VL_ERROR_CODE VL_coordref_get_z_API(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits);
VL_ERROR_CODE VL_coordref_get_z_range(const VL_COORDREF *coordref, LFLOAT *min_value,
                                      LFLOAT *max_value);
VL_ERROR_CODE VL_coordref_get_z_range_API(const VL_COORDREF *coordref, LFLOAT *min_value,
                                          LFLOAT *max_value);

/* A copy of a projected or geographic system, or none for anything else. */
VL_ERROR_CODE VL_coordref_set_coordsys(VL_COORDREF *coordref, KP_COORDSYS cs);
VL_ERROR_CODE VL_coordref_set_coordsys_API(VL_COORDREF *coordref, KP_COORDSYS cs);
/* "UNKNOWN" or "UNSPECIFIED" (any case) leave no coordinate system; other
 * texts are read by the projection library. A text that cannot be read
 * leaves the present system. */
VL_ERROR_CODE VL_coordref_set_by_description(VL_COORDREF *coordref, const char *description);
VL_ERROR_CODE VL_coordref_set_by_description_API(VL_COORDREF *coordref, const char *description);
/* The catalogue's system of that code; an unknown code leaves the present
 * system. */
VL_ERROR_CODE VL_coordref_set_by_id(VL_COORDREF *coordref, int32_t coordsys_id);
VL_ERROR_CODE VL_coordref_set_by_id_API(VL_COORDREF *coordref, int32_t coordsys_id);
VL_ERROR_CODE VL_coordref_set_m(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits);
VL_ERROR_CODE VL_coordref_set_m_API(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits);
VL_ERROR_CODE VL_coordref_set_m_by_range(VL_COORDREF *coordref, LFLOAT min_mvalue,
                                         LFLOAT max_mvalue);
VL_ERROR_CODE VL_coordref_set_m_by_range_API(VL_COORDREF *coordref, LFLOAT min_mvalue,
                                             LFLOAT max_mvalue);
/* 0, 32 or 64 switch the precision (axes set from ranges keep their
 * range); other values that are not negative change nothing. */
VL_ERROR_CODE VL_coordref_set_precision(VL_COORDREF *coordref, int32_t precision);
VL_ERROR_CODE VL_coordref_set_precision_API(VL_COORDREF *coordref, int32_t precision);
VL_ERROR_CODE VL_coordref_set_xy(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey,
                                 LFLOAT xyunits);
VL_ERROR_CODE VL_coordref_set_xy_API(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey,
                                     LFLOAT xyunits);
VL_ERROR_CODE VL_coordref_set_xy_by_envelope(VL_COORDREF *coordref, const VL_ENVELOPE *extent);
VL_ERROR_CODE VL_coordref_set_xy_by_envelope_API(VL_COORDREF *coordref, const VL_ENVELOPE *extent);
VL_ERROR_CODE VL_coordref_set_z(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits);
VL_ERROR_CODE VL_coordref_set_z_API(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits);
VL_ERROR_CODE VL_coordref_set_z_by_range(VL_COORDREF *coordref, LFLOAT min_zvalue,
                                         LFLOAT max_zvalue);
VL_ERROR_CODE VL_coordref_set_z_by_range_API(VL_COORDREF *coordref, LFLOAT min_zvalue,
                                             LFLOAT max_zvalue);

#ifdef __cplusplus
}
#endif

#endif
