#include "core/catalog/row_count.h"

#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t db_count_rows(DB_INSTANCE *instance, const char *sql, int32_t *count, const char *name,
                      const char *value, int32_t *ora)
{
  *count = 0;
  if (ora)
    *ora = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  sda.binds_requested = name ? 1 : 0;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status =
      db_sda_define_by_pos(&sda, 1, count, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0 && name) {
    status = db_sda_bind_by_name(&sda, name, const_cast<char *>(value),
                                 static_cast<int32_t>(std::strlen(value) + 1), SQLT_STR, nullptr,
                                 nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 1403) {
    *count = 0;
    status = 0;
  } else if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    dberr(instance, error);
    if (ora)
      *ora = error.code;
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
