// Keyword conversion, identifier checks and the 64-bit column check.
#include "main/handlers/handler_checks.h"

#include "vlm_dbms.h"
#include "vlm_row.h"

namespace sv
{

void keyword_to_native(const Server_Connection *conn, char *keyword)
{
  if (conn->code_page.convert)
    CODEPAGE_tonative(keyword, kKeywordField, &conn->code_page);
}

VL_ERROR_CODE check_identifiers(Server_Connection *conn, std::initializer_list<const char *> names)
{
  for (const char *name : names) {
    if (const VL_ERROR_CODE status = DB_check_identifier(conn->dbms, name); status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE check_int64_columns(const Server_Connection *conn, const VL_COLUMN_DEF *columns,
                                  int32_t count)
{
  if (conn->server_info && conn->server_info->Int64_types)
    return 0;
  for (int32_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type == VL_INT64_TYPE)
      return -53;
  }
  return 0;
}

} // namespace sv
