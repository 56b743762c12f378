// The single-row insert of storage keyword rows.
#include "dbtune/insert/dbtune_insert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/package_call.h"

const char *const DB_DBTUNE_INSERT_BLOCK =
    "BEGIN /* Velmor plsql */ vlm.dbtune_util.insert_dbtune (:key,:param_name,:config_str); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

namespace
{

constexpr int32_t kValueTooLarge = 1401;
// "Invalid column value"
constexpr int32_t kInvalidColumnValue = -41;

int32_t bind_text(DB_SDA *sda, const char *name, char *text, int16_t *indicator)
{
  return db_sda_bind_by_name(sda, name, text, static_cast<int32_t>(std::strlen(text)), SQLT_CHR,
                             indicator, nullptr);
}

void report_failed_row(DB_INSTANCE *instance, const char *keyword, const char *parameter_name,
                       const char *config_string, DB_DBTUNE_ROW *failed_row)
{
  std::snprintf(failed_row->keyword, sizeof failed_row->keyword, "%s", keyword);
  std::snprintf(failed_row->parameter_name, sizeof failed_row->parameter_name, "%s",
                parameter_name);
  std::snprintf(failed_row->config_string, sizeof failed_row->config_string, "%s", config_string);
  VLS_print_vlmerr(instance->log, 0,
                   "Error inserting following data into DBTUNE table:\n\tConfig keyword: "
                   "%s\n\tParameter name: %s\n\tConfig String : %s\n",
                   keyword, parameter_name, config_string);
}

} // namespace

int32_t S_insert_dbtuneTab_row(DB_INSTANCE *instance, DB_SDA *sda, char *keyword,
                               char *parameter_name, const char *config_string,
                               DB_DBTUNE_ROW *failed_row)
{
  UPPERCASE(instance, keyword, DB_DBTUNE_KEYWORD_SIZE);
  UPPERCASE(instance, parameter_name, DB_DBTUNE_PARAMETER_SIZE);
  int16_t not_null = 0;
  DB_PACKAGE_OUTPUTS outputs{};
  // A block may write its binds back: the caller's constant text is bound
  // through a copy.
  std::string config(config_string);
  int32_t status = bind_text(sda, ":key", keyword, &not_null);
  if (status == 0)
    status = bind_text(sda, ":param_name", parameter_name, &not_null);
  if (status == 0)
    status = bind_text(sda, ":config_str", config.data(), &not_null);
  if (status == 0)
    status = db_package_bind_outputs(sda, &outputs);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(sda));
    status = -51;
  } else {
    status = db_package_execute(sda, &outputs,
                                "Error executing stored procedure vlm.dbtune_util.insert_dbtune");
    if (status != 0 && std::abs(outputs.sql_code) == kValueTooLarge)
      status = instance->error.vlm_error = kInvalidColumnValue;
  }
  if (status != 0)
    report_failed_row(instance, keyword, parameter_name, config_string, failed_row);
  return status;
}

bool db_dbtune_connection_lost(int32_t ora)
{
  switch (ora) {
  case 28:   // session killed
  case 1012: // not logged on
  case 1092: // instance terminated
  case 3113: // end-of-file on communication channel
  case 3114: // not connected
    return true;
  default:
    return false;
  }
}

DbtuneInsertStatement::DbtuneInsertStatement(DB_INSTANCE *instance)
{
  db_sda_init(instance, &sda);
}

DbtuneInsertStatement::~DbtuneInsertStatement()
{
  db_sda_free(&sda);
}

int32_t DbtuneInsertStatement::prepare(const char *message)
{
  sda.binds_requested = DB_DBTUNE_INSERT_BINDS;
  const int32_t status = db_sda_prepare_stmt(&sda, DB_DBTUNE_INSERT_BLOCK);
  if (status == 0)
    return 0;
  DB_INSTANCE *instance = sda.instance;
  if (db_dbtune_connection_lost(instance->error.ext_error))
    return instance->error.vlm_error = DB_DBTUNE_CONNECTION_LOST;
  VLS_print_vlmerr(instance->log, 0, "%s", message);
  return status;
}
