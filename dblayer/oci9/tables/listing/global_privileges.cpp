#include "tables/listing/global_privileges.h"

#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kRows = 4;
constexpr int32_t kNullInAggregate = 24347;

struct AnyPrivilege {
  const char *name;
  int32_t bit;
};
constexpr AnyPrivilege kAnyPrivileges[] = {{"SELECT ANY TABLE", DB_PRIVILEGE_SELECT},
                                           {"UPDATE ANY TABLE", DB_PRIVILEGE_UPDATE},
                                           {"INSERT ANY TABLE", DB_PRIVILEGE_INSERT},
                                           {"DELETE ANY TABLE", DB_PRIVILEGE_DELETE}};

} // namespace

int32_t db_get_global_privileges(DB_INSTANCE *instance, int32_t *mask)
{
  *mask = 0;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.defines_requested = 1;
  char privileges[kRows][32] = {};
  int32_t status = db_sda_prepare_stmt(
      &statement,
      "select privilege from user_sys_privs where privilege in ('SELECT ANY TABLE','DELETE ANY "
      "TABLE','INSERT ANY TABLE','UPDATE ANY TABLE') UNION select privilege from role_sys_privs "
      "where privilege in ('SELECT ANY TABLE','DELETE ANY TABLE','INSERT ANY TABLE','UPDATE ANY "
      "TABLE')");
  if (status == 0)
    status = db_sda_define_array_by_pos(&statement, 1, privileges, sizeof privileges[0], SQLT_STR,
                                        nullptr, nullptr, sizeof privileges[0], nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, kRows);
  if (status != 0 && status != 1403 && status != kNullInAggregate) {
    const DB_ORA_ERROR error = db_sda_oci_error(&statement);
    VLS_print_vlmerr(instance->log, 0, "Error %d in db_get_global_privileges\n", error.code);
    dberr(instance, error);
    db_sda_free(&statement);
    return -51;
  }
  const int32_t rows = db_sda_get_rpc(&statement);
  for (int32_t i = 0; i < rows && i < kRows; ++i) {
    for (const AnyPrivilege &p : kAnyPrivileges) {
      if (std::strcmp(privileges[i], p.name) == 0)
        *mask |= p.bit;
    }
  }
  db_sda_free(&statement);
  return 0;
}

int32_t db_global_privileges(DB_INSTANCE *instance, int32_t *mask)
{
  if (!instance->global_privileges_read) {
    if (int32_t status = db_get_global_privileges(instance, &instance->global_privileges);
        status != 0) {
      return status;
    }
    instance->global_privileges_read = 1;
  }
  *mask = instance->global_privileges;
  return 0;
}
