#include "layers/access/global_privileges.h"

#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/access/privilege_words.h"

namespace
{

constexpr int32_t kBatch = 4;
constexpr int32_t kNameSize = 32;

constexpr const char *kQuery =
    "select privilege from user_sys_privs where privilege in ('SELECT ANY TABLE','DELETE ANY "
    "TABLE','INSERT ANY TABLE','UPDATE ANY TABLE') UNION select privilege from role_sys_privs "
    "where privilege in ('SELECT ANY TABLE','DELETE ANY TABLE','INSERT ANY TABLE','UPDATE ANY "
    "TABLE')";

// The bit of "<PRIVILEGE> ANY TABLE".
int32_t any_table_bit(const char *name)
{
  const char *blank = std::strchr(name, ' ');
  if (!blank)
    return 0;
  char privilege[kNameSize];
  const std::size_t length = static_cast<std::size_t>(blank - name);
  if (length >= sizeof privilege)
    return 0;
  std::memcpy(privilege, name, length);
  privilege[length] = '\0';
  return db_privilege_bit(privilege);
}

} // namespace

int32_t db_get_global_privileges(DB_INSTANCE *instance, int32_t *privileges)
{
  *privileges = 0;
  char names[kBatch][kNameSize] = {};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, kQuery);
  if (status == 0) {
    status = db_sda_define_array_by_pos(&sda, 1, names, kNameSize, SQLT_STR, nullptr, nullptr,
                                        kNameSize, nullptr);
  }
  if (status == 0) {
    status = db_sda_execute_and_fetch(&sda, kBatch);
    if (status == 1403)
      status = 0;
  }
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, "Error %d in db_get_global_privileges\n", error.code);
    dberr(instance, error);
    db_sda_free(&sda);
    return -51;
  }
  for (int32_t i = 0; i < sda.rows_processed && i < kBatch; ++i)
    *privileges |= any_table_bit(names[i]);
  db_sda_free(&sda);
  return 0;
}

int32_t db_global_privileges_once(DB_INSTANCE *instance, int32_t *privileges)
{
  LayerAccessState &access = instance->layer_access;
  if (!access.global_loaded) {
    int32_t word = 0;
    if (int32_t status = db_get_global_privileges(instance, &word); status != 0)
      return status;
    access.global_privileges = word;
    access.global_loaded = 1;
  }
  *privileges = access.global_privileges;
  return 0;
}
