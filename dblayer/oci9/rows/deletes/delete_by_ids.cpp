// Delete of the rows of an id list, a batch of ids a statement.
#include <algorithm>
#include <new>
#include <string>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "rows/deletes/deletes.h"
#include "vlm_dbdeletes.h"
#include "vlm_dbversions.h"

extern "C" VL_ERROR_CODE DB_stream_delete_by_ids(DB_STREAM *stream, const VL_REGINFO *registration,
                                                 const int32_t *ids, int32_t count)
{
  DB_stream_clear_xerr(stream);
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  char column[DB_COLUMN_NAME_SIZE];
  if (int32_t status =
          DB_registered_table_get_row_query_column(stream->instance, registration, column);
      status != 0) {
    return status;
  }
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE))
    return -66;
  bool deleted = false;
  int32_t status = 0;
  for (int32_t first = 0; first < count; first += DB_DELETE_BATCH_SIZE) {
    const int32_t n = std::min(DB_DELETE_BATCH_SIZE, count - first);
    std::string clause;
    try {
      clause = db_id_batch_clause(column, ids + first, n);
    } catch (const std::bad_alloc &) {
      return -12;
    }
    status = DB_stream_delete_where(stream, table, clause.c_str());
    if (status == 0) {
      deleted = true;
    } else if (status != -1002) {
      return status;
    }
  }
  return status == -1002 && deleted ? 0 : status;
}
