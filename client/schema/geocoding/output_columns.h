// The columns of a geocoded table: the key columns of the input table,
// then the locator's output columns, each name made unique.
#ifndef VLM_SCHEMA_GEOCODING_OUTPUT_COLUMNS_H
#define VLM_SCHEMA_GEOCODING_OUTPUT_COLUMNS_H

#include "vlm_connection.h"
#include "vlm_table_records.h"

#include <cstdint>
#include <vector>

namespace output_columns
{

inline constexpr size_t longest_name = 31;

// Until a pass changes nothing, each name that equals an earlier one
// (without regard to case) gets "_k", k counting the renames of the whole
// call from 0; a suffix that does not fit overwrites the name's end.
void make_unique(std::vector<VL_COLUMN_DEF> &columns);

// Creates `out_table` with the key columns and the locator's output
// columns, and a layer for its shape column when the locator gives
// shapes; the output names go into the locator's "OutColumns". -38 for a
// key the input table lacks.
VL_ERROR_CODE create_output_table(VL_CONNECTION *connection, VL_LOCATORINFO *locator,
                                  const char *in_table, const char *out_table, int32_t num_keys,
                                  char **keys, const char *config_keyword);

} // namespace output_columns

#endif
