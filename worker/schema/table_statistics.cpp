// Column statistics over a client's construct, computed by the DBMS layer
// inside a default transaction; the distinct-value lists it hands out are
// freed here.
#include "schema/table_statistics.h"

#include <cstdlib>

#include "schema/schema_errors.h"
#include "vlm_dbstatistics.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"

extern "C" {

VL_ERROR_CODE table_calculate_stats(Server_Connection *conn, const char *column, int32_t mask,
                                    VL_SQL_CONSTRUCT *construct, int32_t most_distinct,
                                    int32_t *longest, VL_STATS *statistics)
{
  *longest = 0;
  VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  if (status == 0) {
    status = DB_table_calculate_stats(conn->dbms, column, mask, construct, most_distinct, longest,
                                      statistics);
    DB_trans_def_commit(conn->dbms);
  }
  if (status != 0 && status != -1003)
    schema_copy_dbms_error(conn);
  return status;
}

void table_free_stats_distinct(VL_STATS *statistics)
{
  VL_DISTINCT_STATS *distinct = statistics ? statistics->distinct : nullptr;
  if (!distinct)
    return;
  const bool texts = distinct->type == VL_STRING_TYPE || distinct->type == VL_NSTRING_TYPE;
  if (texts && distinct->values) {
    // Every block, the last full group's included.
    for (int32_t first = 0; first < distinct->count; first += SV_DISTINCT_TEXT_BLOCK)
      std::free(distinct->type == VL_STRING_TYPE
                    ? static_cast<void *>(distinct->values[first].value.text)
                    : static_cast<void *>(distinct->values[first].value.ntext));
  }
  std::free(distinct->values);
  std::free(distinct);
  statistics->distinct = nullptr;
}

} // extern "C"
