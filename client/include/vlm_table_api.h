/* Tables: their definition requests (VL_table_*), qualified table and
 * column names by the DBMS's rules, the statistics of a column's values,
 * and the frees of large-object values. Each VL_x calls VL_x_API.
 * Requests check their handle first (-92), answer their argument checks
 * without a request, and end with the worker's status; a failed transfer
 * is -10 and marks the link lost. Lists and records a request returns are
 * allocated by the library and freed with the matching free function. */
#ifndef VLM_TABLE_API_H
#define VLM_TABLE_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_lob_info.h"
#include "vlm_query_records.h"
#include "vlm_row.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest table name of a definition request, and of a name under the
 * table-name rule (not blanks only); longest column and keyword. */
#define VL_TABLE_DEFINITION_NAME_MAX 159
#define VL_TABLE_NAME_RULE_MAX       225
#define VL_TABLE_COLUMN_NAME_MAX     32
#define VL_TABLE_KEYWORD_MAX         31
#define VL_TABLE_COLUMNS_MAX         256
/* Permission bits of a table (a VL_PRIVILEGE_MASK). */
typedef int32_t VL_PRIVILEGE_MASK;
#define VL_TABLE_SELECT_PRIVILEGE 0x02
#define VL_TABLE_UPDATE_PRIVILEGE 0x04
#define VL_TABLE_INSERT_PRIVILEGE 0x08
#define VL_TABLE_DELETE_PRIVILEGE 0x10

/* A table of `num_columns` (1 to 256) columns, at most one of them a
 * geometry column; `config_keyword` NULL or empty is "DEFAULTS". */
VL_ERROR_CODE VL_table_create(VL_CONNECTION *handle, const char *table, int16_t num_columns,
                              const VL_COLUMN_DEF *column_defs, const char *config_keyword);
VL_ERROR_CODE VL_table_create_API(VL_CONNECTION *handle, const char *table, int16_t num_columns,
                                  const VL_COLUMN_DEF *column_defs, const char *config_keyword);
VL_ERROR_CODE VL_table_delete(VL_CONNECTION *handle, const char *table);
VL_ERROR_CODE VL_table_delete_API(VL_CONNECTION *handle, const char *table);
/* Removes every row and keeps the table. */
VL_ERROR_CODE VL_table_truncate(VL_CONNECTION *handle, const char *table);
VL_ERROR_CODE VL_table_truncate_API(VL_CONNECTION *handle, const char *table);
VL_ERROR_CODE VL_table_rename(VL_CONNECTION *handle, const char *old_name, const char *new_name);
VL_ERROR_CODE VL_table_rename_API(VL_CONNECTION *handle, const char *old_name,
                                  const char *new_name);
/* The table's columns in a new array (VL_table_free_descriptions). */
VL_ERROR_CODE VL_table_describe(VL_CONNECTION *handle, const char *table, int16_t *num_columns,
                                VL_COLUMN_DEF **column_defs);
VL_ERROR_CODE VL_table_describe_API(VL_CONNECTION *handle, const char *table,
                                    int16_t *num_columns, VL_COLUMN_DEF **column_defs);
void VL_table_free_descriptions(VL_COLUMN_DEF *column_defs);
void VL_table_free_descriptions_API(VL_COLUMN_DEF *column_defs);
/* The tables on which the user holds at least `permissions` (some of the
 * bits 0x1e); a new array of names (VL_table_free_list), left as the
 * caller set it for none. A failed read frees what it read and gives a
 * NULL list and count 0. */
VL_ERROR_CODE VL_table_list(VL_CONNECTION *handle, int32_t permissions, int32_t *num_tables,
                            char ***tables);
VL_ERROR_CODE VL_table_list_API(VL_CONNECTION *handle, int32_t permissions,
                                int32_t *num_tables, char ***tables);
void VL_table_free_list(int32_t num_tables, char **tables);
void VL_table_free_list_API(int32_t num_tables, char **tables);
VL_ERROR_CODE VL_table_get_permissions(VL_CONNECTION *handle, const char *table,
                                       int32_t *permissions);
VL_ERROR_CODE VL_table_get_permissions_API(VL_CONNECTION *handle, const char *table,
                                           int32_t *permissions);
VL_ERROR_CODE VL_table_add_column(VL_CONNECTION *handle, const char *table,
                                  const VL_COLUMN_DEF *column_def);
VL_ERROR_CODE VL_table_add_column_API(VL_CONNECTION *handle, const char *table,
                                      const VL_COLUMN_DEF *column_def);
VL_ERROR_CODE VL_table_drop_column(VL_CONNECTION *handle, const char *table, const char *column);
VL_ERROR_CODE VL_table_drop_column_API(VL_CONNECTION *handle, const char *table,
                                       const char *column);
/* Sends a live column description of the changed column. */
VL_ERROR_CODE VL_table_alter_column(VL_CONNECTION *handle, const char *table,
                                    const VL_COLUMNINFO *column);
VL_ERROR_CODE VL_table_alter_column_API(VL_CONNECTION *handle, const char *table,
                                        const VL_COLUMNINFO *column);
/* The registered columns as an array of live records in one block
 * (VL_table_free_column_list); NULL and 0 for none. */
VL_ERROR_CODE VL_table_get_column_list(VL_CONNECTION *handle, const char *table,
                                       VL_COLUMNINFO ***column_list, int16_t *column_count);
VL_ERROR_CODE VL_table_get_column_list_API(VL_CONNECTION *handle, const char *table,
                                           VL_COLUMNINFO ***column_list, int16_t *column_count);
void VL_table_free_column_list(int16_t count, VL_COLUMNINFO **col_list);
void VL_table_free_column_list_API(int16_t count, VL_COLUMNINFO **col_list);
/* A UUID column (type 12, 40 characters) of a name of 1 to 31 characters;
 * -65 for NULL, -56 for an empty or longer name. */
VL_ERROR_CODE VL_table_add_uuid_column(VL_CONNECTION *handle, const char *table,
                                       const char *column);
VL_ERROR_CODE VL_table_add_uuid_column_API(VL_CONNECTION *handle, const char *table,
                                           const char *column);
/* The worker fills the UUID column of every row. */
VL_ERROR_CODE VL_table_populate_uuid_column(VL_CONNECTION *handle, const char *table,
                                            const char *column);
VL_ERROR_CODE VL_table_populate_uuid_column_API(VL_CONNECTION *handle, const char *table,
                                                const char *column);
/* Free a value's buffer (length 0, buffer NULL); the record stays. */
void VL_blob_free(VL_BLOB_INFO *blob);
void VL_blob_free_API(VL_BLOB_INFO *blob);
void VL_clob_free(VL_CLOB_INFO *clob);
void VL_clob_free_API(VL_CLOB_INFO *clob);
void VL_nclob_free(VL_NCLOB_INFO *nclob);
void VL_nclob_free_API(VL_NCLOB_INFO *nclob);

/* Qualified names. Rule bits, kept in the connection's qualify_flags. */
#define VL_QUALIFY_RULES_KNOWN     0x01
#define VL_QUALIFY_TABLE_DATABASE  0x02
#define VL_QUALIFY_TABLE_OWNER     0x04
#define VL_QUALIFY_COLUMN_DATABASE 0x08
#define VL_QUALIFY_COLUMN_OWNER    0x10
#define VL_QUALIFY_COLUMN_TABLE    0x20
/* Buffers of a qualified name built or split: the name, and the database,
 * owner, table and column parts. */
#define VL_QUALIFIED_NAME_SIZE 259
#define VL_QUALIFIED_PART_SIZE 32
#define VL_QUALIFIED_TABLE_SIZE 160

/* The qualified table name (column NULL or empty) or column name, built
 * from the parts (each may be NULL, blanks at their ends are dropped) into
 * VL_QUALIFIED_NAME_SIZE bytes; -1 when the DBMS does not qualify names. */
VL_ERROR_CODE VL_table_make_qualified_name(VL_CONNECTION *handle, const char *database,
                                           const char *owner, const char *table,
                                           const char *column, char *qualified_name);
VL_ERROR_CODE VL_table_make_qualified_name_API(VL_CONNECTION *handle, const char *database,
                                               const char *owner, const char *table,
                                               const char *column, char *qualified_name);
/* Splits a qualified table name (iscolumn 0; column may be NULL) or column
 * name into parts of VL_QUALIFIED_PART_SIZE (table: VL_QUALIFIED_TABLE_SIZE)
 * bytes. A NULL or empty name gives 0 and writes nothing; -66 for a part
 * over its limit, and then every part is emptied. */
VL_ERROR_CODE VL_table_parse_qualified_name(VL_CONNECTION *handle, const char *qualified_name,
                                            char *database, char *owner, char *table,
                                            char *column, int32_t iscolumn);
VL_ERROR_CODE VL_table_parse_qualified_name_API(VL_CONNECTION *handle,
                                                const char *qualified_name, char *database,
                                                char *owner, char *table, char *column,
                                                int32_t iscolumn);

/* Statistics mask bits. */
#define VL_STATS_MIN      0x01
#define VL_STATS_AVERAGE  0x02
#define VL_STATS_MAX      0x04
#define VL_STATS_STD_DEV  0x08
#define VL_STATS_COUNT    0x10
#define VL_STATS_DISTINCT 0x20
/* The worker's warning that the distinct values were cut short. */
#define VL_STATS_DISTINCT_TRUNCATED (-1003)

/* Statistics of `column` over the rows of `construct`; 0 or -1003 with a
 * new record in *stats (VL_table_free_stats), which a failed read (-10,
 * -13) leaves partly filled. */
VL_ERROR_CODE VL_table_calculate_stats(VL_CONNECTION *handle, const char *column, int32_t mask,
                                       const VL_SQL_CONSTRUCT *construct, int32_t max_distinct,
                                       VL_STATS **stats);
VL_ERROR_CODE VL_table_calculate_stats_API(VL_CONNECTION *handle, const char *column,
                                           int32_t mask, const VL_SQL_CONSTRUCT *construct,
                                           int32_t max_distinct, VL_STATS **stats);
/* The same over the rows of a query description, on an idle stream (-52
 * while a query is in progress). */
VL_ERROR_CODE VL_stream_calculate_table_statistics(VL_STREAM *stream, const char *column,
                                                   int32_t mask, const VL_QUERYINFO *query_info,
                                                   int32_t max_distinct, VL_STATS **stats);
VL_ERROR_CODE VL_stream_calculate_table_statistics_API(VL_STREAM *stream, const char *column,
                                                       int32_t mask,
                                                       const VL_QUERYINFO *query_info,
                                                       int32_t max_distinct, VL_STATS **stats);
void VL_table_free_stats(VL_STATS *stats);
void VL_table_free_stats_API(VL_STATS *stats);

#ifdef __cplusplus
}
#endif

#endif
