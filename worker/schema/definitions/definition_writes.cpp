#include "schema/definitions/definition_writes.h"

#include "schema/schema_errors.h"
#include "vlm_dbms.h"

namespace definitions
{

namespace
{
constexpr VL_ERROR_CODE kNotSupportedByDbms = -1008;
constexpr int32_t kKeywordSize = 32;
} // namespace

void fold_name(Server_Connection *conn, char *field, int32_t width)
{
  if (!DB_dbms_is_case_sensitive())
    VLS_CpgToUpper(field, width, &conn->code_page);
}

void convert_keyword(Server_Connection *conn, char *keyword)
{
  if (conn->code_page.convert)
    CODEPAGE_tocpg(keyword, kKeywordSize, &conn->code_page);
}

VL_ERROR_CODE finish_write(Server_Connection *conn, VL_ERROR_CODE status)
{
  if (status == kNotSupportedByDbms)
    return status;
  if (conn->direct_connection)
    DB_instance_lock(conn->dbms);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

} // namespace definitions
