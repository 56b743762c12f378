/* Transformations of a raster band (VL_TRANSFORMINFO, vlm_raster_records.h)
 * and the transform list block. Each VL_x calls VL_x_API. Every record
 * operation but create's null test and free gives -5 while the process
 * has no connection, then -376 for a null or untagged record or a getter
 * of a payload the record's type does not have, then -65 for a null
 * argument. A type setter turns a record of another type into its type,
 * releasing the old payload first.
 *
 * A raster band's transform list: `count` transform pairs, 2 x count
 * slots, each empty or holding one VL_TRANSFORMINFO (vlm_raster_records.h).
 * The slot references and the records they point at lie in one block. */
#ifndef VLM_RASTER_TRANSFORMS_H
#define VLM_RASTER_TRANSFORMS_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_RASTRANSFORM_S {
  int32_t count;            /* transform pairs, 1 and up */
  VL_TRANSFORMINFO **slots; /* 2 x count references, then the records */
} VL_RASTRANSFORMLIST;

/* 0 for a live record ("XfM"), else -376. */
VL_ERROR_CODE VLS_transform_info_ok(const VL_TRANSFORMINFO *transform);
/* Writes the tag into zeroed memory. 0. */
VL_ERROR_CODE VLS_initialize_transforminfo(VL_TRANSFORMINFO *transform);
/* Releases what the record's type owns, clears the payload and makes it
 * type 0; the name stays. */
void VLS_transform_info_reset(VL_TRANSFORMINFO *transform);

/* -65 a null output (before the connection test); -13 no memory. */
VL_ERROR_CODE VL_transforminfo_create(VL_TRANSFORMINFO **transform);
VL_ERROR_CODE VL_transforminfo_create_API(VL_TRANSFORMINFO **transform);
/* Writes "mFx" over the tag, releases what the record owns and the record. */
void VL_transforminfo_free(VL_TRANSFORMINFO *transform);
void VL_transforminfo_free_API(VL_TRANSFORMINFO *transform);
/* Into a target of type 0 (-376 for another), which gets copies of the
 * coordinate system, geographic transformation or custom data (-13 when
 * the data cannot be copied; the target then holds none). */
VL_ERROR_CODE VL_transforminfo_duplicate(const VL_TRANSFORMINFO *src_transform,
                                         VL_TRANSFORMINFO *tgt_transform);
VL_ERROR_CODE VL_transforminfo_duplicate_API(const VL_TRANSFORMINFO *src_transform,
                                             VL_TRANSFORMINFO *tgt_transform);
/* name holds 256 bytes. */
VL_ERROR_CODE VL_transforminfo_get_name(const VL_TRANSFORMINFO *transform, char *name);
VL_ERROR_CODE VL_transforminfo_get_name_API(const VL_TRANSFORMINFO *transform, char *name);
/* -66 longer than 255 characters. */
VL_ERROR_CODE VL_transforminfo_set_name(VL_TRANSFORMINFO *transform, const char *name);
VL_ERROR_CODE VL_transforminfo_set_name_API(VL_TRANSFORMINFO *transform, const char *name);
VL_ERROR_CODE VL_transforminfo_get_type(const VL_TRANSFORMINFO *transform, int32_t *type);
VL_ERROR_CODE VL_transforminfo_get_type_API(const VL_TRANSFORMINFO *transform, int32_t *type);
/* Type 2. Keeps a clone of a coordinate system, or none for anything else
 * that is not null. */
VL_ERROR_CODE VL_transforminfo_set_coordsys(VL_TRANSFORMINFO *transform, KP_COORDSYS coordsys);
VL_ERROR_CODE VL_transforminfo_set_coordsys_API(VL_TRANSFORMINFO *transform, KP_COORDSYS coordsys);
/* Type 2. Keeps a clone of a geographic transformation; null or anything
 * else leaves none. */
VL_ERROR_CODE VL_transforminfo_set_geogtran(VL_TRANSFORMINFO *transform, KP_GEOGTRAN geogtran);
VL_ERROR_CODE VL_transforminfo_set_geogtran_API(VL_TRANSFORMINFO *transform, KP_GEOGTRAN geogtran);
/* A new clone (the caller deletes it), or null when there is none. */
VL_ERROR_CODE VL_transforminfo_get_coordsys(const VL_TRANSFORMINFO *transform,
                                            KP_COORDSYS *coordsys);
VL_ERROR_CODE VL_transforminfo_get_coordsys_API(const VL_TRANSFORMINFO *transform,
                                                KP_COORDSYS *coordsys);
VL_ERROR_CODE VL_transforminfo_get_geogtran(const VL_TRANSFORMINFO *transform,
                                            KP_GEOGTRAN *geogtran);
VL_ERROR_CODE VL_transforminfo_get_geogtran_API(const VL_TRANSFORMINFO *transform,
                                                KP_GEOGTRAN *geogtran);
/* Type 3: 6, 12 or 20 coefficients for polynomial type 0, 1 or 2 (-66 for
 * another). */
VL_ERROR_CODE VL_transforminfo_set_polynomial(VL_TRANSFORMINFO *transform, int32_t polynomial_type,
                                              const double *coefficients);
VL_ERROR_CODE VL_transforminfo_set_polynomial_API(VL_TRANSFORMINFO *transform,
                                                  int32_t polynomial_type,
                                                  const double *coefficients);
/* The record's own coefficients, valid while it lives and keeps type 3. */
VL_ERROR_CODE VL_transforminfo_get_polynomial(const VL_TRANSFORMINFO *transform,
                                              int32_t *polynomial_type, double **coefficients);
VL_ERROR_CODE VL_transforminfo_get_polynomial_API(const VL_TRANSFORMINFO *transform,
                                                  int32_t *polynomial_type, double **coefficients);
/* Type 4 with a copy of `length` bytes: -65 null data, then -66 a length
 * below 1; -13 when the copy cannot be made (the record then holds none). */
VL_ERROR_CODE VL_transforminfo_set_custom(VL_TRANSFORMINFO *transform, int32_t custom_type,
                                          int32_t length, const void *data);
VL_ERROR_CODE VL_transforminfo_set_custom_API(VL_TRANSFORMINFO *transform, int32_t custom_type,
                                              int32_t length, const void *data);
/* The record's own data, not a copy. */
VL_ERROR_CODE VL_transforminfo_get_custom(const VL_TRANSFORMINFO *transform, int32_t *custom_type,
                                          int32_t *length, void **data);
VL_ERROR_CODE VL_transforminfo_get_custom_API(const VL_TRANSFORMINFO *transform,
                                              int32_t *custom_type, int32_t *length, void **data);

/* Releases what each record of the list owns, the slot block and the
 * list. NULL does nothing. */
void VLS_transform_list_free(VL_RASTRANSFORMLIST *list);

/* The transform list block, every number big-endian: total length,
 * a reserved 0, count, then per slot a presence byte and, when present,
 * the record: tag, type, the 256-byte name, then by type: 2 the
 * coordinate system's text in 1024 bytes, a flag and, when it is 1, the
 * geographic transformation's text in 1024 bytes; 3 the polynomial type
 * and its 6, 12 or 20 coefficients; 4 the custom type, the length and the
 * data. *block (malloc, the caller frees it) holds exactly *length bytes.
 * 0; -65 a null argument or a list without slots; -66 a text longer than
 * its 1024 bytes, a polynomial type outside 0 to 2, a block beyond 2 GiB;
 * -999 no memory. */
VL_ERROR_CODE VLS_transform_list_serialize(const VL_RASTRANSFORMLIST *list, void **block,
                                           int32_t *length);
/* A new list (free it with VLS_transform_list_free), or NULL when the
 * stated length is above `available`, the count is below 1, a slot or
 * record runs past the stated length or the records end before it, a
 * count or polynomial type is out of range, or memory runs out. */
VL_RASTRANSFORMLIST *VLS_transform_list_deserialize(const void *block, int32_t available);

#ifdef __cplusplus
}
#endif

#endif
