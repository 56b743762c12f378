#include "layers/storage/table_grants_copy.h"

#include <cstring>
#include <map>
#include <string>

#include "core/db_sda.h"
#include "core/ora_errors.h"
#include "layers/access/privilege_words.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kNoData = 1403;

struct Grant {
  int32_t mask = 0;
  int32_t grantable = 0;
};

// The grants made on the table, by grantee.
int32_t read_grants(DB_INSTANCE *instance, const char *table, std::map<std::string, Grant> *grants)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 3;
  char grantee[DB_OWNER_NAME_SIZE * 4] = "";
  char privilege[64] = "";
  char grantable[8] = "";
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT grantee, privilege, grantable FROM "
                                             "USER_TAB_PRIVS_MADE WHERE table_name = :table_name");
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, grantee, sizeof grantee, SQLT_STR, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 2, privilege, sizeof privilege, SQLT_STR, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 3, grantable, sizeof grantable, SQLT_STR, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":table_name", const_cast<char *>(table),
                            static_cast<int32_t>(std::strlen(table)), SQLT_CHR, nullptr, nullptr);
  for (status = status == 0 ? db_sda_execute_and_fetch(&sda, 1) : status; status == 0;
       status = db_sda_fetch(&sda, 1)) {
    Grant &grant = (*grants)[grantee];
    grant.mask |= db_privilege_bit(privilege);
    grant.grantable |= std::strcmp(grantable, "YES") == 0;
  }
  if (status == kNoData) {
    status = 0;
  } else {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

int32_t db_layer_copy_table_grants(DB_INSTANCE *instance, const char *source, const char *target)
{
  std::map<std::string, Grant> grants;
  if (int32_t status = read_grants(instance, source, &grants); status != 0)
    return status;
  for (auto &[grantee, grant] : grants) {
    if (grant.mask & DB_PRIVILEGE_UPDATE)
      grant.mask |= DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
    if (grant.mask == 0)
      continue;
    if (int32_t status =
            DB_table_grant_access(instance, target, grant.mask, grant.grantable, grantee.c_str());
        status != 0) {
      return status;
    }
  }
  return 0;
}
