// Delete of the rows a where clause selects.
#include <new>
#include <string>

#include "core/names/object_name_check.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/where_clause.h"
#include "rows/deletes/deletes.h"
#include "runtime/registrations/registration_callback.h"
#include "vlm_dbdeletes.h"

extern "C" VL_ERROR_CODE DB_stream_delete_where(DB_STREAM *stream, const char *table,
                                                const char *where)
{
  if (!db_is_plain_object_name(table))
    return -66;
  const char *condition = db_leftjust_where_clause(where);
  std::string sql;
  try {
    sql = std::string("DELETE FROM ") + table + " WHERE " + (condition ? condition : "1 = 1");
  } catch (const std::bad_alloc &) {
    return -12;
  }
  DB_SDA *statement = &stream->delete_rows;
  if (int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str()); status != 0)
    return status;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0)
    return db_delete_error_status(stream, db_sda_oci_error(statement));
  if (statement->rows_processed < 1)
    return -1002;

  VL_REGINFO registration{};
  if (db_registration_get_by_name(stream->instance, table, &registration) != 0 ||
      registration.reg_id == 0) {
    return 0;
  }
  return db_delete_orphans(stream, &registration, table);
}
