// The select list of a versioned update, described as the adds table holds
// its columns and typed as the table's registered columns say.
#include <strings.h>

#include <cstdlib>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/state_updates/execution/update_execution.h"
#include "vlm_row.h"

namespace
{

// Gives every described column that the registry knows as an ordinary
// column the registered type and size, with the fetch they need.
int32_t apply_registered_types(DB_INSTANCE *instance, const char *table, int16_t count,
                               VL_COLUMN_DEF *columns, int32_t *fetch_sizes, int32_t *fetch_types)
{
  VL_COLUMNINFO *registered = nullptr;
  int16_t registered_count = 0;
  if (db_get_reg_cols_list(instance, table, &registered, &registered_count) != 0) {
    db_free_reg_cols_list(instance, registered, registered_count);
    return 0; // no registry to consult: the describe stands
  }
  int32_t status = 0;
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    for (int16_t k = 0; k < registered_count; ++k) {
      const VL_COLUMNINFO &known = registered[k];
      if (strcasecmp(known.column_name, columns[i].column_name) != 0 ||
          db_is_id_held_column_type(known.vlm_type))
        continue;
      status = db_map_dbtype_and_dbsize(&known, &fetch_sizes[i], &fetch_types[i]);
      columns[i].vlm_type = known.vlm_type;
      columns[i].size = known.size;
      break;
    }
  }
  db_free_reg_cols_list(instance, registered, registered_count);
  return status;
}

} // namespace

int32_t db_describe_state_select_list(DB_STREAM *select, const char *table, const char *adds_table,
                                      int16_t count, const char *const *names,
                                      VL_COLUMN_DEF **definitions, int32_t **fetch_sizes,
                                      int32_t **fetch_types)
{
  *definitions = nullptr;
  *fetch_sizes = *fetch_types = nullptr;
  DB_INSTANCE *instance = select->instance;
  int32_t described = 0;
  int32_t status = db_describe_column_list(instance, select, adds_table, count, names, &described,
                                           definitions, fetch_sizes, fetch_types);
  if (status == 0 && described != count)
    status = -55;
  if (status == 0) {
    status =
        apply_registered_types(instance, table, count, *definitions, *fetch_sizes, *fetch_types);
  }
  if (status != 0) {
    std::free(*definitions);
    std::free(*fetch_sizes);
    std::free(*fetch_types);
    *definitions = nullptr;
    *fetch_sizes = *fetch_types = nullptr;
  }
  return status;
}
