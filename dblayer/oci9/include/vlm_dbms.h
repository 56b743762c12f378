/* What the database can do and how it names things: the DBMS name, its SQL
 * function names and reserved words, name qualification, property flags,
 * the privileges the system needs, identifier checks and the database
 * clock. */
#ifndef VLM_DBMS_H
#define VLM_DBMS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of each text of the name lists below, terminator included. */
#define DB_DBMS_NAME_SIZE 32

/* Counts of the lists below. */
#define DB_DBMS_FUNCTION_COUNT        57
#define DB_DBMS_RESERVED_WORD_COUNT   115
#define DB_DBMS_SHAPE_ATTRIBUTE_COUNT 14

/* The database's id and property flags. */
#define DB_DBMS_ID         1
#define DB_DBMS_PROPERTIES 0x37006f

/* Fixed answers. `name` holds at least DB_DBMS_NAME_SIZE bytes. */
VL_ERROR_CODE DB_dbms_get_name(char *name);
int32_t DB_dbms_get_id(void);
int32_t DB_dbms_get_properties(void);
/* Rules of qualified names and the three separators (blank, '.', '.');
 * `separators` holds 4 bytes. -66 when either output is null. */
VL_ERROR_CODE DB_dbms_get_qualify_rules(int32_t *rules, char *separators);
/* 0: names are compared ignoring case. */
int32_t DB_dbms_is_case_sensitive(void);
/* The environment variable that selects the client character set. */
VL_ERROR_CODE DB_dbms_get_nlsenv(char *name);
VL_ERROR_CODE DB_database_get_current(DB_INSTANCE *instance, char *name);
/* No databases: a null list and count 0. */
VL_ERROR_CODE DB_database_list(DB_INSTANCE *instance, char ***list, int32_t *count);
/* -1008: the DBMS does not support this function. */
VL_ERROR_CODE DB_database_use(DB_INSTANCE *instance, const char *database);
VL_ERROR_CODE DB_database_version_get(DB_INSTANCE *instance, char *text);
VL_ERROR_CODE DB_initialize_new_thread(void);
/* The shape attributes kept as columns: none. *first_word is 0, *count 14
 * and *names a new array of 14 empty texts. */
VL_ERROR_CODE DB_dbms_shape_attr_name(int32_t *first_word, int32_t *count, char ***names);
/* Room for a resolved shape attribute name, with its NUL. */
#define DB_SHAPE_ATTRIBUTE_NAME_SIZE 72
/* The column under which attribute `attribute` (0 NUMOFPTS ... 13 FID) of
 * the layer of table and spatial column is stored, into name (of
 * DB_SHAPE_ATTRIBUTE_NAME_SIZE bytes): "<column>.<attribute>" in general.
 * The layer's look-up status (-20 "Layer not found", -25); -66 for an id
 * the layer's storage does not keep or a null argument. */
VL_ERROR_CODE DB_dbms_shape_attr_name_resolve(DB_INSTANCE *instance, const char *table,
                                              const char *column, int32_t attribute, char *name);
/* Copies the layer's spatial column name into name; returns name. */
char *DB_get_feature_identifier(const VL_LAYERINFO *layer, char *name);

/* The SQL function names by function id ("NONE" for one the DBMS does not
 * offer) and the reserved words in their fixed order: *names becomes a new
 * array of *count new texts of DB_DBMS_NAME_SIZE bytes, which the caller
 * frees with DB_dbms_free_name_list. 0; -66 for a null output; -12 (nothing
 * left allocated, count 0). */
VL_ERROR_CODE DB_dbms_get_function_name(int32_t *count, char ***names);
VL_ERROR_CODE DB_dbms_get_reserved_keyword_list(int32_t *count, char ***names);
void DB_dbms_free_name_list(int32_t count, char **names);

/* 0 when the connected user holds the six privileges of building in its
 * own schema (with `any` set: the sixteen "ANY" privileges), directly or
 * through roles; -25 when not; -51 (recorded) or another status. */
VL_ERROR_CODE DB_check_special_privileges(DB_INSTANCE *instance, int32_t any);
/* 0 when the name may be used as an unquoted identifier (or starts with a
 * double quote, or is empty); -322 otherwise; -12. The name is not changed. */
VL_ERROR_CODE DB_check_identifier(DB_INSTANCE *instance, const char *name);
/* The database's time as seconds since 1970. The first call of a
 * connection asks the database; later ones add the kept difference to the
 * local clock. 0 or -51 (recorded). */
VL_ERROR_CODE DB_dbms_current_time(DB_INSTANCE *instance, int32_t *time);

#ifdef __cplusplus
}
#endif

#endif
