// Log files filled from queries of the database. The where clause and the
// table list are the caller's SQL (without the word WHERE); they may be
// null or empty, and must stay inside the one statement (-66 otherwise).
// Ids the descriptor buffers are not written first.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The block that copies into the descriptor's id table the id column
// (default: the row-id column of the target, or the feature column of a
// non-SDO layer) of the rows the tables and where clause select; without
// tables, of the log file's target table, duplicates kept. With `bound`
// the data id is the placeholder ":logfile_data_id", whose value comes
// back in *data_id (-1 without it). The caller frees *sql. -44, -45, -66,
// -12, the layer look-up's status.
int32_t db_log_add_user_ids_sql(DB_INSTANCE *instance, int32_t descriptor, const char *id_column,
                                const void *unused, const char *tables, const char *where,
                                int32_t bound, char **sql, int32_t *data_id);
// Fills by the statement; a pending ":lf_data_id" of the instance is bound
// and cleared (also when the fill fails). -51 recorded. Both fills leave
// the count of ids added in the connection's rows_processed.
int32_t db_log_add_user_ids_by_query(DB_INSTANCE *instance, int32_t descriptor,
                                     const char *id_column, const void *unused, const char *tables,
                                     const char *where);
// Fills with the caller's integer placeholders bound: -37, -25, -51.
int32_t db_log_add_user_ids_by_bound_query(DB_INSTANCE *instance, int32_t descriptor,
                                           const char *id_column, const void *unused,
                                           const char *tables, const char *where,
                                           int16_t bind_count, const char *const *bind_names,
                                           const int32_t *bind_values);
// Fills from a complete SELECT of the data id (when the id table has the
// column) and the id.
int32_t db_log_add_ids_by_complete_query(DB_INSTANCE *instance, int32_t descriptor,
                                         const char *select);
