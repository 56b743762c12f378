// The DBTUNE file requests: the table replaced from the storage keyword
// file, written into it, or loaded from it.
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/package_call.h"
#include "core/systables/systab_config.h"
#include "dbtune/file/keyword_file.h"
#include "dbtune/file/table_to_file.h"
#include "dbtune/import/file_to_table.h"
#include "vlm_dbsetup.h"

namespace
{

constexpr int32_t kTableMissing = 942;
constexpr int32_t kNameTooLong = -66;

const char *const kTruncateBlock =
    "BEGIN /* Velmor plsql */ vlm.dbtune_util.truncate_dbtune; :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

// Empties the table in the open transaction: 0, the package's code in
// *code when it failed (942: no table), or the statement's failure.
int32_t truncate_table(DB_INSTANCE *instance, int32_t *code)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = db_package_prepare(&sda, kTruncateBlock, nullptr, 0, &outputs);
  if (status == 0)
    status = db_package_execute(&sda, &outputs,
                                "Error executing stored procedure dbtune_util.truncate_dbtune");
  *code = outputs.sql_code;
  db_sda_free(&sda);
  return status;
}

} // namespace

VL_ERROR_CODE DB_instance_import_dbtune(DB_INSTANCE *instance, const char *file_name,
                                        DB_DBTUNE_ROW *failed_row)
{
  if (!db_dbtune_plain_name(file_name))
    return DB_DBTUNE_FILE_MISSING;
  int32_t code = 0;
  const int32_t status = truncate_table(instance, &code);
  int32_t file_required = 1;
  if (status != 0 && std::abs(code) == kTableMissing) {
    instance->error = VL_ERROR{};
    DB_SYSTAB_CONFIG config{};
    if (int32_t read = DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm",
                                                         &config);
        read != 0) {
      VLS_print_vlmerr(instance->log, 0, " DB_read_system_tab_storage_config ERROR: %d\n", read);
    }
    if (int32_t created = DB_instance_dbtune_table_create(instance, file_name, &config);
        created != 0) {
      return created;
    }
    file_required = 0;
  } else if (status != 0) {
    if (code != 0)
      VLS_print_vlmerr(instance->log, 0, "Error: Could not truncate DBTUNE Table: %d\n", code);
    return status;
  }
  return DB_instance_load_dbtune_table(instance, file_name, failed_row, file_required);
}

VL_ERROR_CODE DB_instance_set_keyword_file_home(DB_INSTANCE *instance, const char *home)
{
  const std::size_t length = home ? std::strlen(home) : 0;
  if (length >= sizeof instance->keyword_file_home)
    return kNameTooLong;
  std::memcpy(instance->keyword_file_home, home ? home : "", length);
  instance->keyword_file_home[length] = '\0';
  return 0;
}

VL_ERROR_CODE DB_instance_export_dbtune(DB_INSTANCE *instance, const char *file_name)
{
  return db_copy_dbtune_TableToFile(instance, file_name);
}

VL_ERROR_CODE DB_instance_load_dbtune_table(DB_INSTANCE *instance, const char *file_name,
                                            DB_DBTUNE_ROW *failed_row, int32_t file_required)
{
  const int32_t status = db_copy_dbtune_FileToTable(instance, file_name, failed_row, file_required);
  if (status != 0)
    db_transaction_rollback(instance);
  return status;
}
