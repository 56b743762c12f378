// Questions about a query's state read.
#include "core/state_filter.h"

bool db_state_filter_is_versioned(const StateFilter *filter)
{
  if (!filter || filter->kind == STATE_FILTER_NONE || !filter->tables)
    return false;
  for (int32_t i = 0; i < filter->table_count; ++i)
    if (filter->tables[i].registration_id > 0)
      return true;
  return false;
}
