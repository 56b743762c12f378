/* The layer record's operations in client memory: creation, copies and
 * release, its fields with their limits, its flags and storage kind. None
 * talks to the worker. Every operation but VL_layerinfo_free answers -5
 * while the process holds no connection and -2 for a record that is not a
 * live layer record (tag "LaY"); the is/has tests answer 0 then. Getters
 * answer -65 for a NULL cell; a failed setter changes nothing. Each VL_x
 * calls its implementation VL_x_API. */
#ifndef VLM_LAYERINFO_API_H
#define VLM_LAYERINFO_API_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Shape-type bits of eflags (the entity types a layer, a query or a
 * spatial constraint takes), with the letter that stands for each in the
 * entity letters of export files and listings ("npsa", "l+3M", ...). A mask
 * holds at least one of the five kinds. */
#define VL_ENTITY_NIL              0x00000001 /* n: nil shapes */
#define VL_ENTITY_POINT            0x00000002 /* p: points */
#define VL_ENTITY_LINE             0x00000004 /* s: lines */
#define VL_ENTITY_SIMPLE_LINE      0x00000008 /* l: simple lines (no self-crossing) */
#define VL_ENTITY_AREA             0x00000010 /* a: areas */
#define VL_ENTITY_MULTIPART        0x00040000 /* +: shapes of several parts */
#define VL_LAYER_SHAPE_TYPES       0x0004001F
#define VL_LAYER_BASIC_SHAPE_TYPES 0x1F
/* Bits of eflags. */
#define VL_LAYER_3D               0x00010000 /* 3: z values */
#define VL_LAYER_MEASURED         0x00080000 /* M: measures */
#define VL_LAYER_ANNOTATION       0x00200000 /* A: annotation */
#define VL_LAYER_CAD              0x00400000 /* c: CAD data */
#define VL_LAYER_NOT_SENDABLE     0x00800000
#define VL_LAYER_NO_SPATIAL_INDEX 0x40000000
/* Storage kinds: exactly one of them is set. */
#define VL_STORAGE_VLMBINARY  0x01000000
#define VL_STORAGE_WKB        0x02000000
#define VL_STORAGE_SQL        0x04000000
#define VL_STORAGE_EXTERNAL   0x08000000
#define VL_STORAGE_LOB        0x10000000
#define VL_STORAGE_NORMALIZED ((int32_t)0x80000000)
#define VL_STORAGE_KINDS      ((int32_t)0x9F000000)

/* 0 for a live layer record, -2 for NULL or any other tag. */
VL_ERROR_CODE VLS_layer_info_ok(const VL_LAYERINFO *layer);
/* Resets a record in place: empty envelope and z and measure extent,
 * minimum id 1, grid sizes 0, precision unset, a new coordinate reference
 * (the old one freed when the record was live), tag "LaY". 0, or the
 * mapped geometry status (the tag then stays as it was). */
VL_ERROR_CODE VLS_initialize_layerinfo(VL_LAYERINFO *layer);

/* A new record; with a coordinate reference, a copy of it and the
 * precision marks it gives. -65; -141; -13. After the allocation the
 * record stays in the cell whatever the result. */
VL_ERROR_CODE VL_layerinfo_create(const VL_COORDREF *coordref, VL_LAYERINFO **layer);
VL_ERROR_CODE VL_layerinfo_create_API(const VL_COORDREF *coordref, VL_LAYERINFO **layer);
/* The target takes every field of the source and a copy of its coordinate
 * reference; its own is freed. */
VL_ERROR_CODE VL_layerinfo_duplicate(const VL_LAYERINFO *src_layer, VL_LAYERINFO *tgt_layer);
VL_ERROR_CODE VL_layerinfo_duplicate_API(const VL_LAYERINFO *src_layer, VL_LAYERINFO *tgt_layer);
/* Frees the coordinate reference and the record (tag "yAl"); NULL does
 * nothing. */
void VL_layerinfo_free(VL_LAYERINFO *layer);
void VL_layerinfo_free_API(VL_LAYERINFO *layer);

VL_ERROR_CODE VL_layerinfo_get_access(const VL_LAYERINFO *layer, int32_t *privileges);
VL_ERROR_CODE VL_layerinfo_get_access_API(const VL_LAYERINFO *layer, int32_t *privileges);
/* The date is local time, all zero when never calculated. */
VL_ERROR_CODE VL_layerinfo_get_array_size(const VL_LAYERINFO *layer, int32_t *optimal_array_size,
                                          struct tm *last_calculated_date);
VL_ERROR_CODE VL_layerinfo_get_array_size_API(const VL_LAYERINFO *layer,
                                              int32_t *optimal_array_size,
                                              struct tm *last_calculated_date);
/* -66 for a negative size. */
VL_ERROR_CODE VL_layerinfo_set_array_size(VL_LAYERINFO *layer, int32_t optimal_array_size);
VL_ERROR_CODE VL_layerinfo_set_array_size_API(VL_LAYERINFO *layer, int32_t optimal_array_size);
/* Copies the record's coordinate reference into a live one (-141). */
VL_ERROR_CODE VL_layerinfo_get_coordref(const VL_LAYERINFO *layer, VL_COORDREF *coordref);
VL_ERROR_CODE VL_layerinfo_get_coordref_API(const VL_LAYERINFO *layer, VL_COORDREF *coordref);
/* -141; -33 when the record's grid sizes do not fit the new reference. */
VL_ERROR_CODE VL_layerinfo_set_coordref(VL_LAYERINFO *layer, const VL_COORDREF *coordref);
VL_ERROR_CODE VL_layerinfo_set_coordref_API(VL_LAYERINFO *layer, const VL_COORDREF *coordref);
/* Buffers of 32 characters. */
VL_ERROR_CODE VL_layerinfo_get_creation_keyword(const VL_LAYERINFO *layer, char *config_keyword);
VL_ERROR_CODE VL_layerinfo_get_creation_keyword_API(const VL_LAYERINFO *layer,
                                                    char *config_keyword);
/* -87 above 31 characters. */
VL_ERROR_CODE VL_layerinfo_set_creation_keyword(VL_LAYERINFO *layer, const char *config_keyword);
VL_ERROR_CODE VL_layerinfo_set_creation_keyword_API(VL_LAYERINFO *layer,
                                                    const char *config_keyword);
VL_ERROR_CODE VL_layerinfo_get_creation_date(const VL_LAYERINFO *layer, struct tm *date);
VL_ERROR_CODE VL_layerinfo_get_creation_date_API(const VL_LAYERINFO *layer, struct tm *date);
/* Buffers of 64 characters; -66 above 63. */
VL_ERROR_CODE VL_layerinfo_get_description(const VL_LAYERINFO *layer, char *description);
VL_ERROR_CODE VL_layerinfo_get_description_API(const VL_LAYERINFO *layer, char *description);
VL_ERROR_CODE VL_layerinfo_set_description(VL_LAYERINFO *layer, const char *description);
VL_ERROR_CODE VL_layerinfo_set_description_API(VL_LAYERINFO *layer, const char *description);
VL_ERROR_CODE VL_layerinfo_get_envelope(const VL_LAYERINFO *layer, VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_layerinfo_get_envelope_API(const VL_LAYERINFO *layer, VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_layerinfo_set_envelope(VL_LAYERINFO *layer, const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_layerinfo_set_envelope_API(VL_LAYERINFO *layer, const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_layerinfo_get_Zrange(const VL_LAYERINFO *layer, LFLOAT *zmin, LFLOAT *zmax);
VL_ERROR_CODE VL_layerinfo_get_Zrange_API(const VL_LAYERINFO *layer, LFLOAT *zmin, LFLOAT *zmax);
/* A maximum below the minimum (or not a number) makes the range empty. */
VL_ERROR_CODE VL_layerinfo_set_Zrange(VL_LAYERINFO *layer, LFLOAT zmin, LFLOAT zmax);
VL_ERROR_CODE VL_layerinfo_set_Zrange_API(VL_LAYERINFO *layer, LFLOAT zmin, LFLOAT zmax);
VL_ERROR_CODE VL_layerinfo_get_Mrange(const VL_LAYERINFO *layer, LFLOAT *mmin, LFLOAT *mmax);
VL_ERROR_CODE VL_layerinfo_get_Mrange_API(const VL_LAYERINFO *layer, LFLOAT *mmin, LFLOAT *mmax);
VL_ERROR_CODE VL_layerinfo_set_Mrange(VL_LAYERINFO *layer, LFLOAT mmin, LFLOAT mmax);
VL_ERROR_CODE VL_layerinfo_set_Mrange_API(VL_LAYERINFO *layer, LFLOAT mmin, LFLOAT mmax);
VL_ERROR_CODE VL_layerinfo_get_grid_sizes(const VL_LAYERINFO *layer, LFLOAT *grid_size,
                                          LFLOAT *grid_size2, LFLOAT *grid_size3);
VL_ERROR_CODE VL_layerinfo_get_grid_sizes_API(const VL_LAYERINFO *layer, LFLOAT *grid_size,
                                              LFLOAT *grid_size2, LFLOAT *grid_size3);
/* A first size above 0 is checked against the coordinate reference
 * (-33); 0 to -4 encode other index kinds; anything else -318. */
VL_ERROR_CODE VL_layerinfo_set_grid_sizes(VL_LAYERINFO *layer, LFLOAT grid_size, LFLOAT grid_size2,
                                          LFLOAT grid_size3);
VL_ERROR_CODE VL_layerinfo_set_grid_sizes_API(VL_LAYERINFO *layer, LFLOAT grid_size,
                                              LFLOAT grid_size2, LFLOAT grid_size3);
/* The index kind (SPIDX_*) and its parameters; -318 with kind -5 for a
 * stored form of no kind. */
VL_ERROR_CODE VL_layerinfo_get_spatial_index(const VL_LAYERINFO *layer, int32_t *kind, LFLOAT *p1,
                                             LFLOAT *p2, LFLOAT *p3);
VL_ERROR_CODE VL_layerinfo_get_spatial_index_API(const VL_LAYERINFO *layer, int32_t *kind,
                                                 LFLOAT *p1, LFLOAT *p2, LFLOAT *p3);
VL_ERROR_CODE VL_layerinfo_set_spatial_index(VL_LAYERINFO *layer, int32_t kind, LFLOAT p1,
                                             LFLOAT p2, LFLOAT p3);
VL_ERROR_CODE VL_layerinfo_set_spatial_index_API(VL_LAYERINFO *layer, int32_t kind, LFLOAT p1,
                                                 LFLOAT p2, LFLOAT p3);
int32_t VL_layerinfo_has_spatial_index(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_has_spatial_index_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_get_id(const VL_LAYERINFO *layer, int32_t *layer_id);
VL_ERROR_CODE VL_layerinfo_get_id_API(const VL_LAYERINFO *layer, int32_t *layer_id);
VL_ERROR_CODE VL_layerinfo_get_minimum_id(const VL_LAYERINFO *layer, uint32_t *minimum_id);
VL_ERROR_CODE VL_layerinfo_get_minimum_id_API(const VL_LAYERINFO *layer, uint32_t *minimum_id);
/* -66 for 0. */
VL_ERROR_CODE VL_layerinfo_set_minimum_id(VL_LAYERINFO *layer, uint32_t minimum_id);
VL_ERROR_CODE VL_layerinfo_set_minimum_id_API(VL_LAYERINFO *layer, uint32_t minimum_id);
VL_ERROR_CODE VL_layerinfo_get_shape_types(const VL_LAYERINFO *layer, int32_t *shape_types);
VL_ERROR_CODE VL_layerinfo_get_shape_types_API(const VL_LAYERINFO *layer, int32_t *shape_types);
/* -31 for a bit outside VL_LAYER_SHAPE_TYPES or none of the basic ones. */
VL_ERROR_CODE VL_layerinfo_set_shape_types(VL_LAYERINFO *layer, int32_t shape_types);
VL_ERROR_CODE VL_layerinfo_set_shape_types_API(VL_LAYERINFO *layer, int32_t shape_types);
/* The qualified table name (a buffer of 227 characters: "db:owner.table"
 * for a database name kept behind a blank, "db.owner.table" otherwise,
 * the parts that are empty left out) and the column (32 characters). */
VL_ERROR_CODE VL_layerinfo_get_spatial_column(const VL_LAYERINFO *layer, char *table, char *column);
VL_ERROR_CODE VL_layerinfo_get_spatial_column_API(const VL_LAYERINFO *layer, char *table,
                                                  char *column);
/* -66 for an empty name or one beyond its field (159 and 31 characters);
 * -161 when the two are equal ignoring case. */
VL_ERROR_CODE VL_layerinfo_set_spatial_column(VL_LAYERINFO *layer, const char *table,
                                              const char *column);
VL_ERROR_CODE VL_layerinfo_set_spatial_column_API(VL_LAYERINFO *layer, const char *table,
                                                  const char *column);
/* The first storage kind set (-196 for none). */
VL_ERROR_CODE VL_layerinfo_get_storage_type(const VL_LAYERINFO *layer, int32_t *storage_type);
VL_ERROR_CODE VL_layerinfo_get_storage_type_API(const VL_LAYERINFO *layer, int32_t *storage_type);
/* -196 unless exactly one storage kind and nothing else is given. */
VL_ERROR_CODE VL_layerinfo_set_storage_type(VL_LAYERINFO *layer, int32_t storage_type);
VL_ERROR_CODE VL_layerinfo_set_storage_type_API(VL_LAYERINFO *layer, int32_t storage_type);
VL_ERROR_CODE VL_layerinfo_get_tdbtype(const VL_LAYERINFO *layer, unsigned char *tdbtype);
VL_ERROR_CODE VL_layerinfo_get_tdbtype_API(const VL_LAYERINFO *layer, unsigned char *tdbtype);
/* -66 above 1. */
VL_ERROR_CODE VL_layerinfo_set_tdbtype(VL_LAYERINFO *layer, unsigned char tdbtype);
VL_ERROR_CODE VL_layerinfo_set_tdbtype_API(VL_LAYERINFO *layer, unsigned char tdbtype);
int32_t VL_layerinfo_has_tdbtype(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_has_tdbtype_API(const VL_LAYERINFO *layer);

/* Flags: the tests answer 1 while set; the setters take 0 or 1 (-66
 * otherwise). Autolocking is on while VL_LAYER_NO_AUTOLOCKING is clear. */
int32_t VL_layerinfo_is_3D(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_3D_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_3D(VL_LAYERINFO *layer, int32_t is_3D);
VL_ERROR_CODE VL_layerinfo_set_3D_API(VL_LAYERINFO *layer, int32_t is_3D);
int32_t VL_layerinfo_is_measured(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_measured_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_measured(VL_LAYERINFO *layer, int32_t is_measured);
VL_ERROR_CODE VL_layerinfo_set_measured_API(VL_LAYERINFO *layer, int32_t is_measured);
int32_t VL_layerinfo_is_in_load_mode(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_in_load_mode_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_load_mode(VL_LAYERINFO *layer, int32_t is_in_load_mode);
VL_ERROR_CODE VL_layerinfo_set_load_mode_API(VL_LAYERINFO *layer, int32_t is_in_load_mode);
int32_t VL_layerinfo_has_anno(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_has_anno_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_anno(VL_LAYERINFO *layer, int32_t has_anno);
VL_ERROR_CODE VL_layerinfo_set_anno_API(VL_LAYERINFO *layer, int32_t has_anno);
int32_t VL_layerinfo_has_cad(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_has_cad_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_cad(VL_LAYERINFO *layer, int32_t has_CAD);
VL_ERROR_CODE VL_layerinfo_set_cad_API(VL_LAYERINFO *layer, int32_t has_CAD);
int32_t VL_layerinfo_has_autolocking(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_has_autolocking_API(const VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layerinfo_set_autolocking(VL_LAYERINFO *layer, int32_t autolocking_enabled);
VL_ERROR_CODE VL_layerinfo_set_autolocking_API(VL_LAYERINFO *layer, int32_t autolocking_enabled);
int32_t VL_layerinfo_is_storage_vlmbinary(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_vlmbinary_API(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_wkb(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_wkb_API(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_sql(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_sql_API(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_external(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_external_API(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_lob(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_lob_API(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_normalized(const VL_LAYERINFO *layer);
int32_t VL_layerinfo_is_storage_normalized_API(const VL_LAYERINFO *layer);

#ifdef __cplusplus
}
#endif

#endif
