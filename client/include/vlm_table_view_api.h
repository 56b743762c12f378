/* Views of a table, its multiversion view, and primary-key and unique
 * constraints (the statement composed by the client from checked names
 * and run on a stream of the connection). Each VL_x calls VL_x_API. */
#ifndef VLM_TABLE_VIEW_API_H
#define VLM_TABLE_VIEW_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE VL_table_create_view(VL_CONNECTION *handle, const char *view,
                                   int16_t num_view_columns, int16_t num_table_columns,
                                   const char **view_columns, const char **table_columns,
                                   const VL_SQL_CONSTRUCT *sqlc);
VL_ERROR_CODE VL_table_create_view_API(VL_CONNECTION *handle, const char *view,
                                       int16_t num_view_columns, int16_t num_table_columns,
                                       const char **view_columns, const char **table_columns,
                                       const VL_SQL_CONSTRUCT *sqlc);
/* Table-name failures are -220 here. */
VL_ERROR_CODE VL_table_create_mv_view(VL_CONNECTION *handle, const char *table,
                                      const char *mv_view);
VL_ERROR_CODE VL_table_create_mv_view_API(VL_CONNECTION *handle, const char *table,
                                          const char *mv_view);
VL_ERROR_CODE VL_table_delete_mv_view(VL_CONNECTION *handle, const char *table);
VL_ERROR_CODE VL_table_delete_mv_view_API(VL_CONNECTION *handle, const char *table);

/* -65 a null argument; -37 table-name rule; -66 a count below 1, no
 * non-empty column, or a name that is not a plain identifier; -326 a
 * multiversioned table. An empty keyword uses "DEFAULTS"; on an Oracle
 * worker its index storage clause goes into the statement. */
VL_ERROR_CODE VL_table_create_primarykey_constraint(VL_CONNECTION *handle, const char *table,
                                                    int16_t num_columns, const char **columns,
                                                    const char *constraint_name,
                                                    const char *config_keyword);
VL_ERROR_CODE VL_table_create_primarykey_constraint_API(VL_CONNECTION *handle, const char *table,
                                                        int16_t num_columns, const char **columns,
                                                        const char *constraint_name,
                                                        const char *config_keyword);
VL_ERROR_CODE VL_table_create_unique_constraint(VL_CONNECTION *handle, const char *table,
                                                int16_t num_columns, const char **columns,
                                                const char *constraint_name,
                                                const char *config_keyword);
VL_ERROR_CODE VL_table_create_unique_constraint_API(VL_CONNECTION *handle, const char *table,
                                                    int16_t num_columns, const char **columns,
                                                    const char *constraint_name,
                                                    const char *config_keyword);
VL_ERROR_CODE VL_table_delete_constraint(VL_CONNECTION *handle, const char *table,
                                         const char *constraint_name);
VL_ERROR_CODE VL_table_delete_constraint_API(VL_CONNECTION *handle, const char *table,
                                             const char *constraint_name);

/* The configuration string of one parameter of a storage keyword (a new
 * string the caller frees, or NULL when there is none); with_fallback lets
 * the "DEFAULTS" row stand in for a keyword without its own. The keyword
 * and parameter travel as bound values; the keyword is compared in upper
 * case. -88 before release 81000. */
VL_ERROR_CODE S_connection_get_config_str(VL_CONNECTION *connection, const char *keyword,
                                          const char *parameter, char **config_string,
                                          int32_t with_fallback);
/* 0 for a table registered as multiversioned, -178 for one registered
 * without versioning or not registered, else the look-up's status. */
VL_ERROR_CODE VLS_table_check_multiversion(VL_CONNECTION *connection, const char *table);

#ifdef __cplusplus
}
#endif

#endif
