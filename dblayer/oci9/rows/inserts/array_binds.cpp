#include "rows/inserts/array_binds.h"

#include <cstdio>

#include "core/instance.h"
#include "core/stream/stream.h"

int32_t db_bind_insert_array_column(DB_STREAM *stream, int32_t k, bool *attribute_failed)
{
  *attribute_failed = false;
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_SDA *statement = stream->write_statement;
  char name[16];
  std::snprintf(name, sizeof name, ":a%d", k + 1);
  const int32_t size = array.element_sizes[k];
  if (int32_t status =
          db_sda_bind_by_name(statement, name, array.areas[k], size, array.oracle_types[k],
                              array.indicators[k], array.lengths[k]);
      status != 0) {
    return status;
  }
  if (stream->row_values.columns[k].vlm_type != VL_NSTRING_TYPE)
    return 0;
  const int32_t status =
      db_sda_set_bind_unicode_attrs(stream->instance, statement, size, 0, name, 0, SQLCS_NCHAR);
  *attribute_failed = status != 0;
  return status;
}
