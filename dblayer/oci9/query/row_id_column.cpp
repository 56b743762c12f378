#include "query/row_id_column.h"

#include <cstring>

#include "core/names/object_names.h"
#include "core/stream/stream.h"

int32_t db_is_row_id_column(DB_STREAM *stream, const VL_REGINFO *registration,
                            const VL_COLUMN_DEF *column)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], name[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(stream->instance, column->column_name, stream->default_owner, nullptr, owner,
                       table, name);
  if (std::strcmp(name, registration->rowid_column) != 0)
    return 0;
  if (table[0] == '\0')
    return 1;
  return std::strcmp(owner, registration->owner) == 0 &&
                 std::strcmp(table, registration->table_name) == 0
             ? 1
             : 0;
}
