// Change counts of the Terrabase metadata tables, as the DBMS layer reads
// them; a failure is the status alone.
#include <cstdlib>
#include <cstring>

#include "schema/tables.h"
#include "vlm_dbtdb_times.h"

extern "C" {

VL_ERROR_CODE tdbtable_get_timestamp(Server_Connection *conn, const char *table,
                                     uint32_t *time_stamp)
{
  *time_stamp = 0;
  return DB_tdbtable_get_timestamp(conn->dbms, table, time_stamp);
}

VL_ERROR_CODE tdbtable_get_timestamp_list(Server_Connection *conn, SV_TDBTABLE_TIMESTAMP **list,
                                          int32_t *count)
{
  *list = nullptr;
  *count = 0;
  DB_TDB_TIMESTAMP *rows = nullptr;
  int32_t found = 0;
  if (VL_ERROR_CODE status = DB_tdbtable_get_timestamp_list(conn->dbms, &rows, &found))
    return status;
  if (found == 0)
    return 0;
  auto *entries = static_cast<SV_TDBTABLE_TIMESTAMP *>(
      std::calloc(static_cast<size_t>(found), sizeof(SV_TDBTABLE_TIMESTAMP)));
  if (!entries) {
    std::free(rows);
    return -12;
  }
  for (int32_t i = 0; i < found; ++i) {
    std::memcpy(entries[i].table_name, rows[i].table_name, sizeof entries[i].table_name);
    entries[i].table_name[sizeof entries[i].table_name - 1] = '\0';
    entries[i].time_stamp = rows[i].count;
  }
  std::free(rows);
  *list = entries;
  *count = found;
  return 0;
}

void tdbtable_free_timestamp_list(int32_t, SV_TDBTABLE_TIMESTAMP *list)
{
  std::free(list);
}

} // extern "C"
