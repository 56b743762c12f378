/* Names of the tables the DBMS layer works on: qualifying a table name with
 * its owner, and splitting user-given table, column and version names into
 * their parts, upper-cased through the connection's code page. */
#ifndef VLM_DBNAMES_H
#define VLM_DBNAMES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes of the parts, terminator included. Qualified names are written into
 * buffers of DB_QUALIFIED_NAME_SIZE bytes; owners longer than 31 characters
 * and tables longer than 159 are cut. */
#define DB_OWNER_NAME_SIZE     32
#define DB_TABLE_NAME_SIZE     160
#define DB_COLUMN_NAME_SIZE    32
#define DB_VERSION_NAME_SIZE   64
#define DB_QUALIFIED_NAME_SIZE 226

/* "owner.table". */
void DB_table_make_name(const char *owner, const char *table, char *name);
/* The registration's table name as it is when it holds a '.', else
 * "owner.table"; nothing for a null record or output. */
void DB_get_qualify_table_name(const VL_REGINFO *registration, char *name);
/* Splits "[owner.]table" at its last '.'; without an owner the connected
 * user's. database is set empty. 0. */
VL_ERROR_CODE DB_table_parse_name(DB_INSTANCE *instance, const char *name, char *database,
                                  char *owner, char *table);
/* Splits "[[owner.]table.]column"; a table without owner takes the
 * connected user's, a bare column leaves owner and table empty. 0. */
VL_ERROR_CODE DB_column_parse_name(DB_INSTANCE *instance, const char *name, char *database,
                                   char *owner, char *table, char *column);
/* Splits "[owner.]version": the owner (the connected user's without '.')
 * upper-cased, the version name (up to 63 characters) as written. 0. */
VL_ERROR_CODE DB_version_parse_name(DB_INSTANCE *instance, const char *name, char *owner,
                                    char *version);

#ifdef __cplusplus
}
#endif

#endif
