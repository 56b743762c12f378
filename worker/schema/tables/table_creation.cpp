// A business table made and registered; a failed registration leaves no
// table behind.
#include "schema/registering.h"
#include "schema/tables.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"

namespace
{
constexpr VL_ERROR_CODE kDbmsNoMemory = -999;
}

extern "C" VL_ERROR_CODE table_create(Server_Connection *conn, const char *table, int32_t count,
                                      VL_COLUMN_DEF *columns, const char *keyword)
{
  using namespace tables;
  if (count < 0 || count > INT16_MAX || (count > 0 && !columns))
    return kBadArgument;
  // XML columns come through the XML column operations only.
  for (int32_t i = 0; i < count; ++i)
    if (columns[i].vlm_type == VL_XML_TYPE)
      return kInvalidType;
  VL_ERROR_CODE status = DB_table_create(conn->dbms, table, static_cast<int16_t>(count), columns,
                                         keyword ? keyword : "", DB_TABLE_KIND_BUSINESS);
  if (status == kDbmsNoMemory)
    return kNoMemory;
  if (status != 0)
    return failed(conn, status);
  status = register_table_creation(conn->registry, table, keyword);
  const bool registered = status == 0;
  // A reader granted the table reads its columns from the registry: it may
  // not write them there itself.
  if (status == 0)
    status = record_registered_columns(conn, table);
  if (status == 0)
    status = commit_unless_user_transaction(conn);
  if (status != 0) {
    failed(conn, status);
    const VL_ERROR kept = conn->error;
    if (registered)
      register_table_deletion(conn->registry, table);
    DB_table_drop(conn->dbms, table);
    conn->error = kept;
  }
  return status;
}
