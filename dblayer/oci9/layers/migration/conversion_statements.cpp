#include "layers/migration/conversion_statements.h"

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"

namespace conversion
{

int32_t run(DB_INSTANCE *instance, const std::string &sql, int32_t *ora)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == 0)
      error = db_oci_get_trans_error(instance);
    if (ora)
      *ora = error.code;
    dberr(instance, error);
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t commit(DB_INSTANCE *instance)
{
  if (db_transaction_commit(instance) == 0)
    return 0;
  dberr(instance, db_oci_get_trans_error(instance));
  return -51;
}

std::string qualified(const char *owner, const std::string &name)
{
  if (!owner || owner[0] == '\0')
    return name;
  return std::string(owner) + "." + name;
}

} // namespace conversion
