/* Geocoding the rows of a query into an output table through the
 * plug-in's connection: the input query (key columns, then the present
 * input columns), the engine's batch locate, and each result inserted or
 * written by an update keyed by bound key values. Names are checked as
 * identifiers and found among the output table's columns before use. */
#ifndef LOCATION_SSA_TABLE_TABLE_LOCATE_HANDLE_H
#define LOCATION_SSA_TABLE_TABLE_LOCATE_HANDLE_H

#include "le_instance.h"
#include "le_locator.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TableLocateHandle TableLocateHandle;

/* A new handle in `*handle` (also on failure; free it with
 * TableLocateHandle_free): the input query run, the output prepared.
 * Empty input or output column names mark absent ones. */
int32_t TableLocateHandle_init(TableLocateHandle **handle, VL_CONNECTION *connection,
                               LE_INSTANCE *instance, const VL_SQL_CONSTRUCT *sqlc,
                               int32_t num_keys, char **in_key_columns, char **out_key_columns,
                               const char *output_table, int32_t num_inputs, char **input_columns,
                               int32_t num_outputs, char **output_columns, int32_t insert);
/* Every input row geocoded by `locator`, its results written. */
int32_t TableLocateHandle_locate(TableLocateHandle *handle, LE_LOCATOR *locator, int32_t insert);
/* -1 for a null handle. */
int32_t TableLocateHandle_free(TableLocateHandle *handle);

#ifdef __cplusplus
}
#endif

#endif
