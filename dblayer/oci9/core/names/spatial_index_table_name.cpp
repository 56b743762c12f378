// The name of the index table Oracle Spatial keeps for a spatial index.
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"

namespace
{

constexpr const char *kIndexTableSql =
    "select sdo_index_table from user_sdo_index_metadata where sdo_index_name = (select index_name "
    "from user_ind_columns where table_name = :table_name and column_name = :column_name )";

} // namespace

int32_t db_make_sqltype_sidx_table_name(DB_INSTANCE *instance, const char *table,
                                        const char *column, char *name)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  sda.defines_requested = 1;
  char result[DB_TABLE_NAME_SIZE] = {};
  int32_t status = db_sda_prepare_stmt(&sda, kIndexTableSql);
  if (status == 0) {
    status =
        db_sda_bind_by_name(&sda, ":table_name", const_cast<char *>(table),
                            static_cast<int32_t>(std::strlen(table)), SQLT_CHR, nullptr, nullptr);
  }
  if (status == 0) {
    status =
        db_sda_bind_by_name(&sda, ":column_name", const_cast<char *>(column),
                            static_cast<int32_t>(std::strlen(column)), SQLT_CHR, nullptr, nullptr);
  }
  if (status == 0) {
    status =
        db_sda_define_by_pos(&sda, 1, result, sizeof result, SQLT_STR, nullptr, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 1403) {
    db_sda_free(&sda);
    return 1403;
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  db_sda_free(&sda);
  std::memcpy(name, result, sizeof result);
  return 0;
}
