// The raster columns that are views of another one.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbraster_columns.h"

namespace
{
constexpr int32_t kGrowth = 10;
}

extern "C" VL_ERROR_CODE DB_view_rastercolumn_get_ids(DB_INSTANCE *instance,
                                                      int32_t base_rastercolumn_id, int32_t *count,
                                                      int32_t **ids)
{
  if (!count || !ids)
    return -65;
  char columns[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(columns);
  const std::string sql = std::string("SELECT rastercolumn_id from ") + columns +
                          " WHERE base_rastercolumn_id = :base_rastercolumn_id";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&statement, sql.c_str()); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  int32_t id = 0;
  int32_t status = db_sda_bind_by_name(&statement, ":base_rastercolumn_id", &base_rastercolumn_id,
                                       sizeof base_rastercolumn_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_define_by_pos(&statement, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  int32_t capacity = *ids ? *count : 0;
  while (status == 0) {
    if (*count >= capacity) {
      auto *grown = static_cast<int32_t *>(
          std::realloc(*ids, sizeof(int32_t) * static_cast<size_t>(capacity + kGrowth)));
      if (!grown) {
        db_sda_free(&statement);
        return -12;
      }
      *ids = grown;
      capacity += kGrowth;
    }
    (*ids)[(*count)++] = id;
    status = db_sda_fetch(&statement, 1);
  }
  if (status != 1403) {
    const DB_ORA_ERROR error = db_sda_oci_error(&statement);
    VLS_print_vlmerr(instance->log, 0,
                     "DB_get_view_rastercolumn_ids OCI Execute/Fetch error (%d).\n", error.code);
    dberr(instance, error);
    db_sda_free(&statement);
    return -51;
  }
  db_sda_free(&statement);
  return 0;
}
