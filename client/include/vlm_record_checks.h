/* Checks of records before they are stored or sent, tolerant comparison
 * of 64-bit floats, raster block arithmetic, calendar days and a few
 * shared helpers. Checks return 0 or the first failing status, -65 for a
 * NULL record. */
#ifndef VLM_RECORD_CHECKS_H
#define VLM_RECORD_CHECKS_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registration flag: a row-id column is required. */
#define VL_REG_ROWID_REQUIRED 0x2

/* -37 empty table name; -38 missing row-id column. */
VL_ERROR_CODE VLS_verify_registration(const VL_REGINFO *reg);
/* -171 empty name; -181 negative state id. */
VL_ERROR_CODE VLS_verify_version(const VL_VERSIONINFO *version);
/* -274 empty name; -273 empty category; -277 type above 2; -66 a property
 * without name or value. */
VL_ERROR_CODE VLS_verify_locator(const VL_LOCATORINFO *locator);
/* -66 count below 1; -56 empty or too long name, negative size; -53 a type
 * other than 1 to 8, 14 and 15. */
VL_ERROR_CODE VLS_verify_column_def(int32_t count, const VL_COLUMN_DEF *columns);
/* A new array (free with free()) holding a copy: 0, -66, -65, -13. */
VL_ERROR_CODE VLS_column_def_duplicate(int32_t count, const VL_COLUMN_DEF *source,
                                       int32_t *copy_count, VL_COLUMN_DEF **copy);

/* -37 empty table name; -38 empty raster column name; -141 an attached
 * coordinate reference that is not live. */
VL_ERROR_CODE VLS_verify_rastercolumn(const VL_RASCOLINFO *column);
/* -227 raster column id not above 0; -243 when a changed statistics or
 * colour map attachment is held and the band's flag disagrees. */
VL_ERROR_CODE VLS_verify_rasterband(const VL_RASBANDINFO *band);
/* -229 raster id not above 0; -227 raster column id not above 0. */
VL_ERROR_CODE VLS_verify_raster(const VL_RASTERINFO *raster);
/* Column state of a stream column bound for a raster. */
#define VL_COLUMN_STATE_RASTER 2
/* 1 when a column of a stream's column list is a raster (type 9) in state
 * VL_COLUMN_STATE_RASTER, else 0. */
int32_t VLS_raster_present(int16_t count, const VL_COLUMN_DEF *columns, const uint16_t *states);
/* Frees the band list and the record; NULL is ignored. The record must
 * come from malloc. */
void VLS_rasconstraint_free(VL_RASCONSTRAINT *constraint);

/* 0 when equal within 13 or 14 significant digits, 1 when a is greater,
 * -1 when smaller. */
int32_t VLS_lfloat_compare(double a, double b);
/* 1 when two cell sizes count as equal at the scale of `reference`. */
int32_t VLS_cell_size_equal(double a, double b, double reference);

/* Pixel and block numbers of an offset from a raster's origin; the pixel
 * outputs are written only when both are given. 0, or -66 for a size that
 * is not positive or an offset beyond the pixel range. */
VL_ERROR_CODE VLS_get_block_offset_xy(double dx, double dy, int32_t block_width,
                                      int32_t block_height, double cell_width, double cell_height,
                                      int64_t *pixel_x, int64_t *pixel_y, int64_t *block_x,
                                      int64_t *block_y);
/* First and last block numbers of an extent, rows counted down from the
 * upper-left origin. 0 or -66. */
VL_ERROR_CODE VLS_get_block_extent(const VL_ENVELOPE *extent, double origin_x, double origin_y,
                                   double cell_width, double cell_height, int32_t block_width,
                                   int32_t block_height, int64_t *first_x, int64_t *first_y,
                                   int64_t *last_x, int64_t *last_y);

/* 0 Sunday to 6 Saturday; -1 for a month outside 1..12. */
int32_t VLS_get_day_of_week(int32_t month, int32_t day, int32_t year);
/* 1 for 1 January; -1 for a month outside 1..12. */
int32_t VLS_get_day_of_year(int32_t month, int32_t day, int32_t year);

/* One zeroed block: count pointers, then count strings of width bytes.
 * 0; -65 NULL cell; -66 count or width below 1; -1 no memory. */
VL_ERROR_CODE VLS_allocate_string_array(char ***cell, int32_t count, int32_t width);
/* The administration utilities' banner. */
void VLS_print_banner(FILE *stream, const char *edition, const char *utility);
/* Size of the result buffer of VLS_GetAdmnDatabase. */
#define VLS_ADMIN_DATABASE_SIZE 44
/* The administration database name: VLM_DATABASE, else "vlm"; always "vlm"
 * for "SQLSERVER". result holds VLS_ADMIN_DATABASE_SIZE bytes (longer
 * values are cut). 0, or -1 for a NULL DBMS name or a flag of 0. */
VL_ERROR_CODE VLS_GetAdmnDatabase(int32_t reserved, int32_t flag, const char *dbms_name,
                                  char *result);

#ifdef __cplusplus
}
#endif

#endif
