/* The raster record (VL_RASTERINFO) and the raster constraint of a tile
 * query (VL_RASCONSTRAINT), both in vlm_raster_records.h. Each VL_x calls
 * VL_x_API. Every operation but create's null test and free gives -5
 * while the process has no connection, then -245 (raster) or -262
 * (constraint) for a null or untagged record, then -65 for a null output
 * or text. A failing setter changes nothing. */
#ifndef VLM_RASTER_INFO_API_H
#define VLM_RASTER_INFO_API_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a live raster record ("RaT"), else -245. */
VL_ERROR_CODE VLS_raster_info_ok(const VL_RASTERINFO *raster);
/* Writes the tag into zeroed memory. 0. */
VL_ERROR_CODE VLS_initialize_rasterinfo(VL_RASTERINFO *raster);

/* A zeroed record with its tag. -65 a null output (before the connection
 * test); -13 no memory. */
VL_ERROR_CODE VL_rasterinfo_create(VL_RASTERINFO **raster);
VL_ERROR_CODE VL_rasterinfo_create_API(VL_RASTERINFO **raster);
/* Writes "tAr" over the tag and frees a live record; anything else (NULL,
 * a record without the live tag) is left alone. */
void VL_rasterinfo_free(VL_RASTERINFO *raster);
void VL_rasterinfo_free_API(VL_RASTERINFO *raster);
/* Copies every field of the source over the target. */
VL_ERROR_CODE VL_rasterinfo_duplicate(const VL_RASTERINFO *src_raster, VL_RASTERINFO *tgt_raster);
VL_ERROR_CODE VL_rasterinfo_duplicate_API(const VL_RASTERINFO *src_raster,
                                          VL_RASTERINFO *tgt_raster);
/* description holds 64 bytes. */
VL_ERROR_CODE VL_rasterinfo_get_description(const VL_RASTERINFO *raster, char *description);
VL_ERROR_CODE VL_rasterinfo_get_description_API(const VL_RASTERINFO *raster, char *description);
/* -66 longer than 63 characters; the empty text is taken. */
VL_ERROR_CODE VL_rasterinfo_set_description(VL_RASTERINFO *raster, const char *description);
VL_ERROR_CODE VL_rasterinfo_set_description_API(VL_RASTERINFO *raster, const char *description);
VL_ERROR_CODE VL_rasterinfo_get_rascol_id(const VL_RASTERINFO *raster, int32_t *rascol_id);
VL_ERROR_CODE VL_rasterinfo_get_rascol_id_API(const VL_RASTERINFO *raster, int32_t *rascol_id);
/* -66 below 1. */
VL_ERROR_CODE VL_rasterinfo_set_rascol_id(VL_RASTERINFO *raster, int32_t rascol_id);
VL_ERROR_CODE VL_rasterinfo_set_rascol_id_API(VL_RASTERINFO *raster, int32_t rascol_id);
/* The number the server gave; there is no setter. */
VL_ERROR_CODE VL_rasterinfo_get_raster_id(const VL_RASTERINFO *raster, int32_t *raster_id);
VL_ERROR_CODE VL_rasterinfo_get_raster_id_API(const VL_RASTERINFO *raster, int32_t *raster_id);

/* 0 for a live constraint ("FtR"), else -262. */
VL_ERROR_CODE VLS_rasconstraint_ok(const VL_RASCONSTRAINT *constraint);

/* Level 0, every band (-1), no tile rectangle, interleave 2. -65 a null
 * output (before the connection test); -13 no memory. */
VL_ERROR_CODE VL_rasconstraint_create(VL_RASCONSTRAINT **constraint);
VL_ERROR_CODE VL_rasconstraint_create_API(VL_RASCONSTRAINT **constraint);
/* Back to the values of a new constraint, its band list released. -65 a
 * null record (after the connection test, before the tag test). */
VL_ERROR_CODE VL_rasconstraint_reset(VL_RASCONSTRAINT *constraint);
VL_ERROR_CODE VL_rasconstraint_reset_API(VL_RASCONSTRAINT *constraint);
/* Writes "RtF" over the tag and frees a live constraint with its band
 * list; anything else (NULL, a record without the live tag) is left. */
void VL_rasconstraint_free(VL_RASCONSTRAINT *constraint);
void VL_rasconstraint_free_API(VL_RASCONSTRAINT *constraint);
/* A copy of `num_bands` band numbers in the caller's order: a null list
 * gives -65 with a positive count, else -66; -66 a count below 1 or a
 * number below 1; -258 a number given twice; -13 no memory (the old list
 * kept). */
VL_ERROR_CODE VL_rasconstraint_set_bands(VL_RASCONSTRAINT *constraint, int32_t num_bands,
                                         const int32_t *band_nbr);
VL_ERROR_CODE VL_rasconstraint_set_bands_API(VL_RASCONSTRAINT *constraint, int32_t num_bands,
                                             const int32_t *band_nbr);
/* -66 a negative level. */
VL_ERROR_CODE VL_rasconstraint_set_level(VL_RASCONSTRAINT *constraint, int32_t level);
VL_ERROR_CODE VL_rasconstraint_set_level_API(VL_RASCONSTRAINT *constraint, int32_t level);
/* Any value; the worker interprets it. */
VL_ERROR_CODE VL_rasconstraint_set_interleave(VL_RASCONSTRAINT *constraint, int32_t interleave);
VL_ERROR_CODE VL_rasconstraint_set_interleave_API(VL_RASCONSTRAINT *constraint, int32_t interleave);
/* The tiles minx..maxx by miny..maxy, bounds included: -66 a negative
 * bound or a minimum above its maximum. */
VL_ERROR_CODE VL_rasconstraint_set_envelope(VL_RASCONSTRAINT *constraint, int32_t minx,
                                            int32_t miny, int32_t maxx, int32_t maxy);
VL_ERROR_CODE VL_rasconstraint_set_envelope_API(VL_RASCONSTRAINT *constraint, int32_t minx,
                                                int32_t miny, int32_t maxx, int32_t maxy);

#ifdef __cplusplus
}
#endif

#endif
