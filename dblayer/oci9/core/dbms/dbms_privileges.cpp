// Whether the connected user holds the system privileges the system needs.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbms.h"

namespace
{

constexpr const char *kAnyPrivileges =
    "SELECT DISTINCT COUNT (*)FROM   (SELECT privilege FROM   user_sys_privs WHERE  privilege IN "
    "('SELECT ANY TABLE','CREATE ANY SEQUENCE','SELECT ANY SEQUENCE','DROP ANY SEQUENCE','DROP ANY "
    "TABLE','CREATE ANY VIEW','DROP ANY VIEW','CREATE ANY TRIGGER','CREATE ANY PROCEDURE','EXECUTE "
    "ANY PROCEDURE','ALTER ANY TABLE','DROP ANY INDEX','ALTER ANY INDEX','CREATE ANY "
    "INDEX','ANALYZE ANY','DROP ANY PROCEDURE')UNION SELECT privilege FROM   role_sys_privs WHERE  "
    "privilege IN ('SELECT ANY TABLE','CREATE ANY SEQUENCE','SELECT ANY SEQUENCE','DROP ANY "
    "SEQUENCE','DROP ANY TABLE','CREATE ANY VIEW','DROP ANY VIEW','CREATE ANY TRIGGER','CREATE ANY "
    "PROCEDURE','EXECUTE ANY PROCEDURE','ALTER ANY TABLE','DROP ANY INDEX','ALTER ANY "
    "INDEX','CREATE ANY INDEX','ANALYZE ANY','DROP ANY PROCEDURE'))";
constexpr int32_t kAnyCount = 16;

constexpr const char *kBasicPrivileges =
    "SELECT DISTINCT COUNT (*)FROM   (SELECT privilege FROM   user_sys_privs WHERE  privilege IN "
    "('CREATE SESSION','CREATE TABLE','CREATE PROCEDURE','CREATE SEQUENCE','CREATE "
    "TRIGGER','UNLIMITED TABLESPACE')UNION SELECT privilege FROM   role_sys_privs WHERE  privilege "
    "IN ('CREATE SESSION','CREATE TABLE','CREATE PROCEDURE','CREATE SEQUENCE','CREATE "
    "TRIGGER','UNLIMITED TABLESPACE'))";
constexpr int32_t kBasicCount = 6;

constexpr int32_t kNullInAggregate = 24347;

} // namespace

extern "C" VL_ERROR_CODE DB_check_special_privileges(DB_INSTANCE *instance, int32_t any)
{
  db_clear_vlm_error(instance);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t count = 0;
  int16_t indicator = 0;
  int32_t status = db_sda_prepare_stmt(&sda, any ? kAnyPrivileges : kBasicPrivileges);
  if (status == 0) {
    status =
        db_sda_define_by_pos(&sda, 1, &count, sizeof count, SQLT_INT, &indicator, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == kNullInAggregate || status == 1403)
    status = 0;
  db_sda_free(&sda);
  if (status != 0)
    return status;
  if (indicator == -1)
    count = 0;
  return count == (any ? kAnyCount : kBasicCount) ? 0 : -25;
}
