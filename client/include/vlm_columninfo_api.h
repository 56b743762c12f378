/* Column descriptions (VL_columninfo_*): the client's record of one
 * registered column. Each VL_x calls VL_x_API. Every operation but the
 * free, VL_columninfo_allows_nulls and VL_columninfo_has_tdbflag gives -5
 * while the process has no connection, then -347 for a record that is not
 * live, then -65 for a null output or text and -66 for a value out of
 * range; a failed check changes nothing. None talks to the worker. */
#ifndef VLM_COLUMNINFO_API_H
#define VLM_COLUMNINFO_API_H

#include "vlm_error.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of column_flags. */
#define VL_COLUMN_FLAG_ROW_ID       0x01
#define VL_COLUMN_FLAG_SYSTEM_IDS   0x02
#define VL_COLUMN_FLAG_ALLOWS_NULLS 0x04
#define VL_COLUMN_FLAG_TDB_MASK     0xFF00
#define VL_COLUMN_FLAG_TDB_SHIFT    8

/* Buffers the getters fill: a column name, a description and a qualified
 * table name ("db.owner.table"), each with its NUL. */
#define VL_COLUMNINFO_NAME_SIZE            32
#define VL_COLUMNINFO_DESCRIPTION_SIZE     64
#define VL_COLUMNINFO_QUALIFIED_TABLE_SIZE 224

/* 0 for a live record ("CoL"), else -347. */
VL_ERROR_CODE VLS_column_info_ok(const VL_COLUMNINFO *column);
/* Writes the tag and nothing else; 0. */
VL_ERROR_CODE VLS_initialize_columninfo(VL_COLUMNINFO *column);

/* A zeroed live record; -12 (and *column NULL) when it cannot be allocated. */
VL_ERROR_CODE VL_columninfo_create(VL_COLUMNINFO **column);
VL_ERROR_CODE VL_columninfo_create_API(VL_COLUMNINFO **column);
/* Copies the whole source over the target, its tag included. */
VL_ERROR_CODE VL_columninfo_duplicate(const VL_COLUMNINFO *src_columninfo,
                                      VL_COLUMNINFO *tgt_columninfo);
VL_ERROR_CODE VL_columninfo_duplicate_API(const VL_COLUMNINFO *src_columninfo,
                                          VL_COLUMNINFO *tgt_columninfo);
/* Frees a live record (its tag becomes "lOc"); anything else is left. */
void VL_columninfo_free(VL_COLUMNINFO *column);
void VL_columninfo_free_API(VL_COLUMNINFO *column);
/* VL_COLUMN_FLAG_ALLOWS_NULLS when the column takes NULLs, else 0 (also for
 * a record that is not live). */
int32_t VL_columninfo_allows_nulls(const VL_COLUMNINFO *column);
int32_t VL_columninfo_allows_nulls_API(const VL_COLUMNINFO *column);
VL_ERROR_CODE VL_columninfo_get_decimal_digits(const VL_COLUMNINFO *column,
                                               int32_t *decimal_digits);
VL_ERROR_CODE VL_columninfo_get_decimal_digits_API(const VL_COLUMNINFO *column,
                                                   int32_t *decimal_digits);
/* Into VL_COLUMNINFO_DESCRIPTION_SIZE bytes. */
VL_ERROR_CODE VL_columninfo_get_description(const VL_COLUMNINFO *column, char *description);
VL_ERROR_CODE VL_columninfo_get_description_API(const VL_COLUMNINFO *column, char *description);
/* Into VL_COLUMNINFO_NAME_SIZE bytes. */
VL_ERROR_CODE VL_columninfo_get_name(const VL_COLUMNINFO *column, char *name);
VL_ERROR_CODE VL_columninfo_get_name_API(const VL_COLUMNINFO *column, char *name);
VL_ERROR_CODE VL_columninfo_get_object_id(const VL_COLUMNINFO *column, int32_t *object_id);
VL_ERROR_CODE VL_columninfo_get_object_id_API(const VL_COLUMNINFO *column, int32_t *object_id);
/* One of the VL_REGISTRATION_ROW_ID_COLUMN_TYPE_* kinds. */
VL_ERROR_CODE VL_columninfo_get_rowid_type(const VL_COLUMNINFO *column, int32_t *rowid_type);
VL_ERROR_CODE VL_columninfo_get_rowid_type_API(const VL_COLUMNINFO *column, int32_t *rowid_type);
VL_ERROR_CODE VL_columninfo_get_size(const VL_COLUMNINFO *column, int32_t *size);
VL_ERROR_CODE VL_columninfo_get_size_API(const VL_COLUMNINFO *column, int32_t *size);
/* "db.owner.table", " db:owner.table" for a database written with a
 * leading blank, "owner.table", or the table alone for an owner written
 * with a leading blank; into VL_COLUMNINFO_QUALIFIED_TABLE_SIZE bytes. */
VL_ERROR_CODE VL_columninfo_get_table_name(const VL_COLUMNINFO *column, char *table_name);
VL_ERROR_CODE VL_columninfo_get_table_name_API(const VL_COLUMNINFO *column, char *table_name);
VL_ERROR_CODE VL_columninfo_get_type(const VL_COLUMNINFO *column, int32_t *type);
VL_ERROR_CODE VL_columninfo_get_type_API(const VL_COLUMNINFO *column, int32_t *type);
/* Any nonzero value sets the NULL bit, 0 clears it. */
VL_ERROR_CODE VL_columninfo_set_allows_nulls(VL_COLUMNINFO *column, int32_t allows_nulls);
VL_ERROR_CODE VL_columninfo_set_allows_nulls_API(VL_COLUMNINFO *column, int32_t allows_nulls);
/* Not below 0. */
VL_ERROR_CODE VL_columninfo_set_decimal_digits(VL_COLUMNINFO *column, int32_t decimal_digits);
VL_ERROR_CODE VL_columninfo_set_decimal_digits_API(VL_COLUMNINFO *column, int32_t decimal_digits);
/* At most 63 characters. */
VL_ERROR_CODE VL_columninfo_set_description(VL_COLUMNINFO *column, const char *description);
VL_ERROR_CODE VL_columninfo_set_description_API(VL_COLUMNINFO *column, const char *description);
/* Not below 0. */
VL_ERROR_CODE VL_columninfo_set_size(VL_COLUMNINFO *column, int32_t size);
VL_ERROR_CODE VL_columninfo_set_size_API(VL_COLUMNINFO *column, int32_t size);
/* A column type code: 1 to 15 or 20 to 31. */
VL_ERROR_CODE VL_columninfo_set_type(VL_COLUMNINFO *column, int32_t type);
VL_ERROR_CODE VL_columninfo_set_type_API(VL_COLUMNINFO *column, int32_t type);
VL_ERROR_CODE VL_columninfo_get_tdbflag(const VL_COLUMNINFO *column, unsigned char *tdbflag);
VL_ERROR_CODE VL_columninfo_get_tdbflag_API(const VL_COLUMNINFO *column, unsigned char *tdbflag);
/* 1 when the TDB flag is set; 0 otherwise and when a check fails. */
int32_t VL_columninfo_has_tdbflag(const VL_COLUMNINFO *column);
int32_t VL_columninfo_has_tdbflag_API(const VL_COLUMNINFO *column);
/* 0 or 1. */
VL_ERROR_CODE VL_columninfo_set_tdbflag(VL_COLUMNINFO *column, unsigned char tdbflag);
VL_ERROR_CODE VL_columninfo_set_tdbflag_API(VL_COLUMNINFO *column, unsigned char tdbflag);

#ifdef __cplusplus
}
#endif

#endif
