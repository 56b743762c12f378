// Upkeep of business tables: optimizer statistics, index rebuilds and the
// filling of a UUID column.
#include <strings.h>

#include <cstdlib>

#include "schema/registry.h"
#include "schema/tables.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_row.h"

namespace
{

using namespace tables;

constexpr VL_ERROR_CODE kNoRowIdColumn = -169;
constexpr VL_ERROR_CODE kNoUuidColumn = -371;
constexpr VL_ERROR_CODE kInvalidUuidColumn = -372;
constexpr int32_t kExclusive = 2;

// 0 when the table has a UUID column of that name (compared without
// regard to case).
VL_ERROR_CODE find_uuid_column(Server_Connection *conn, const char *table, const char *column)
{
  if (!column || column[0] == '\0')
    return kNoUuidColumn;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (VL_ERROR_CODE status = table_describe(conn, table, &count, &columns); status != 0)
    return status;
  VL_ERROR_CODE status = kInvalidUuidColumn;
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].vlm_type == VL_UUID_TYPE && strcasecmp(columns[i].column_name, column) == 0) {
      status = 0;
      break;
    }
  std::free(columns);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_update_dbms_stats(Server_Connection *conn, const char *table,
                                      const char *index, const char *keyword, int32_t mode)
{
  return DB_table_update_dbms_stats(conn->dbms, table, index, keyword, mode);
}

// The registration is the server's own for the table named: a record the
// client sends is not trusted with names that go into SQL.
VL_ERROR_CODE table_rebuild_index(Server_Connection *conn, const char *table, int32_t mask,
                                  VL_REGINFO)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  return DB_table_rebuild_index(conn->dbms, mask, &registration);
}

VL_ERROR_CODE populate_uuid_column(Server_Connection *conn, const char *table, const char *column)
{
  if (VL_ERROR_CODE status = find_uuid_column(conn, table, column); status != 0)
    return status;
  if (VL_ERROR_CODE status = table_lock(conn, table, kExclusive); status != 0) {
    conn->error.vlm_error = status;
    return status;
  }
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status == 0 && registration.rowid_column[0] == '\0')
    status = kNoRowIdColumn;
  if (status == 0 && (status = DB_table_populate_uuid_column(conn->dbms, &registration, column)))
    failed(conn, status);
  table_free_lock(conn, table);
  return status;
}

} // extern "C"
