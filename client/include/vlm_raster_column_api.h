/* The raster column record (VL_RASCOLINFO, vlm_raster_records.h): life
 * cycle and accessors. Each VL_x calls VL_x_API. Every operation but
 * create's null test and free gives -5 while the process has no
 * connection, then -244 for a null or untagged record, then -65 for a null
 * output or text. A failing setter changes nothing. */
#ifndef VLM_RASTER_COLUMN_API_H
#define VLM_RASTER_COLUMN_API_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for the qualified table name of VL_rascolinfo_get_raster_column:
 * database, separator, owner, period, table and NUL. */
#define VL_RASCOL_QUALIFIED_TABLE_SIZE (32 + 1 + 32 + 1 + 160)

/* 0 for a live record ("RaS"), else -244. */
VL_ERROR_CODE VLS_rastercolumn_info_ok(const VL_RASCOLINFO *column);
/* Writes the tag and minimum_id 1 into zeroed memory. 0. */
VL_ERROR_CODE VLS_initialize_rascolinfo(VL_RASCOLINFO *column);
/* Copies the source over the target with a coordinate reference of the
 * target's own; a source without one gives a target without one. -244;
 * geometry failures mapped to client codes, the target then unchanged. */
VL_ERROR_CODE VLS_rascolinfo_duplicate(const VL_RASCOLINFO *source, VL_RASCOLINFO *target);

/* A zeroed record with its tag and minimum id 1. -65 a null output
 * (before the connection test); -13 no memory. */
VL_ERROR_CODE VL_rascolinfo_create(VL_RASCOLINFO **column);
VL_ERROR_CODE VL_rascolinfo_create_API(VL_RASCOLINFO **column);
/* Writes "sAr" over the tag and frees the record with its coordinate
 * reference. NULL does nothing. */
void VL_rascolinfo_free(VL_RASCOLINFO *column);
void VL_rascolinfo_free_API(VL_RASCOLINFO *column);
VL_ERROR_CODE VL_rascolinfo_get_access(const VL_RASCOLINFO *column, int32_t *privileges);
VL_ERROR_CODE VL_rascolinfo_get_access_API(const VL_RASCOLINFO *column, int32_t *privileges);
/* Local broken-down creation time; all zero when there is none. */
VL_ERROR_CODE VL_rascolinfo_get_creation_date(const VL_RASCOLINFO *column, struct tm *date);
VL_ERROR_CODE VL_rascolinfo_get_creation_date_API(const VL_RASCOLINFO *column, struct tm *date);
/* config_keyword holds 32 bytes; the setter takes at most 31 characters. */
VL_ERROR_CODE VL_rascolinfo_get_creation_keyword(const VL_RASCOLINFO *column, char *config_keyword);
VL_ERROR_CODE VL_rascolinfo_get_creation_keyword_API(const VL_RASCOLINFO *column,
                                                     char *config_keyword);
VL_ERROR_CODE VL_rascolinfo_set_creation_keyword(VL_RASCOLINFO *column, const char *config_keyword);
VL_ERROR_CODE VL_rascolinfo_set_creation_keyword_API(VL_RASCOLINFO *column,
                                                     const char *config_keyword);
/* description holds 64 bytes; the setter takes at most 63 characters. */
VL_ERROR_CODE VL_rascolinfo_get_description(const VL_RASCOLINFO *column, char *description);
VL_ERROR_CODE VL_rascolinfo_get_description_API(const VL_RASCOLINFO *column, char *description);
VL_ERROR_CODE VL_rascolinfo_set_description(VL_RASCOLINFO *column, const char *description);
VL_ERROR_CODE VL_rascolinfo_set_description_API(VL_RASCOLINFO *column, const char *description);
VL_ERROR_CODE VL_rascolinfo_get_id(const VL_RASCOLINFO *column, int32_t *rastercolumn_id);
VL_ERROR_CODE VL_rascolinfo_get_id_API(const VL_RASCOLINFO *column, int32_t *rastercolumn_id);
/* The table as "DB:OWNER.TABLE" when the database field's last byte is a
 * blank, else "DB.OWNER.TABLE" (parts left out when empty; an owner
 * beginning with a blank is left out); table holds
 * VL_RASCOL_QUALIFIED_TABLE_SIZE bytes, raster_column 32. */
VL_ERROR_CODE VL_rascolinfo_get_raster_column(const VL_RASCOLINFO *column, char *table,
                                              char *raster_column);
VL_ERROR_CODE VL_rascolinfo_get_raster_column_API(const VL_RASCOLINFO *column, char *table,
                                                  char *raster_column);
/* -66 an empty table or one over 159 characters, an empty column or one
 * over 31. The table is kept as given. */
VL_ERROR_CODE VL_rascolinfo_set_raster_column(VL_RASCOLINFO *column, const char *table,
                                              const char *raster_column);
VL_ERROR_CODE VL_rascolinfo_set_raster_column_API(VL_RASCOLINFO *column, const char *table,
                                                  const char *raster_column);
VL_ERROR_CODE VL_rascolinfo_get_minimum_id(const VL_RASCOLINFO *column, uint32_t *minimum_id);
VL_ERROR_CODE VL_rascolinfo_get_minimum_id_API(const VL_RASCOLINFO *column, uint32_t *minimum_id);
/* -66 for 0. */
VL_ERROR_CODE VL_rascolinfo_set_minimum_id(VL_RASCOLINFO *column, uint32_t minimum_id);
VL_ERROR_CODE VL_rascolinfo_set_minimum_id_API(VL_RASCOLINFO *column, uint32_t minimum_id);
/* Copies the record's reference into `coordref`: -278 the record has
 * none; -141 `coordref` is not live. */
VL_ERROR_CODE VL_rascolinfo_get_coordref(const VL_RASCOLINFO *column, VL_COORDREF *coordref);
VL_ERROR_CODE VL_rascolinfo_get_coordref_API(const VL_RASCOLINFO *column, VL_COORDREF *coordref);
/* A copy of `coordref` into the record's own; NULL leaves the record
 * without one. -141 a reference that is not live. */
VL_ERROR_CODE VL_rascolinfo_set_coordref(VL_RASCOLINFO *column, const VL_COORDREF *coordref);
VL_ERROR_CODE VL_rascolinfo_set_coordref_API(VL_RASCOLINFO *column, const VL_COORDREF *coordref);
/* 1 with a connection, a live record and the load-mode bit set; else 0. */
int32_t VL_rascolinfo_is_in_load_mode(const VL_RASCOLINFO *column);
int32_t VL_rascolinfo_is_in_load_mode_API(const VL_RASCOLINFO *column);
/* -66 above 1. */
VL_ERROR_CODE VL_rascolinfo_set_load_mode(VL_RASCOLINFO *column, int32_t load_mode);
VL_ERROR_CODE VL_rascolinfo_set_load_mode_API(VL_RASCOLINFO *column, int32_t load_mode);
/* 1 with a connection, a live record and a TDB type other than 0. */
int32_t VL_rascolinfo_has_tdbtype(const VL_RASCOLINFO *column);
int32_t VL_rascolinfo_has_tdbtype_API(const VL_RASCOLINFO *column);
/* The TDB type: bits 8-15 of the mask. */
VL_ERROR_CODE VL_rascolinfo_get_tdbtype(const VL_RASCOLINFO *column, unsigned char *tdbtype);
VL_ERROR_CODE VL_rascolinfo_get_tdbtype_API(const VL_RASCOLINFO *column, unsigned char *tdbtype);
/* -66 above 1; the other mask bits stay. */
VL_ERROR_CODE VL_rascolinfo_set_tdbtype(VL_RASCOLINFO *column, unsigned char tdbtype);
VL_ERROR_CODE VL_rascolinfo_set_tdbtype_API(VL_RASCOLINFO *column, unsigned char tdbtype);

#ifdef __cplusplus
}
#endif

#endif
