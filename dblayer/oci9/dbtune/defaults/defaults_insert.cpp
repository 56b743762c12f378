// The defaults pass over the built-in rows.
#include "dbtune/defaults/defaults_insert.h"

#include <cstdio>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"

namespace vlmdb::dbtune
{

std::string default_row_warning(const char *source_name, const char *keyword, const DefaultRow &row)
{
  const WarningForm form = row.form;
  std::string text = form == WarningForm::W3 ? "WARNING: File " : "WARNING: ";
  text += source_name;
  text += " does not contain ";
  text += keyword;
  if (form == WarningForm::W5)
    text += " ";
  else if (form == WarningForm::W6)
    text += "'s";
  text += " config parameter '";
  text += row.parameter;
  text += "'";
  switch (form) {
  case WarningForm::W2:
  case WarningForm::W6:
    text += ".";
    break;
  case WarningForm::W4:
    break;
  default:
    text += ". ";
  }
  text += "\n\t Inserting the default values.\n";
  return text;
}

} // namespace vlmdb::dbtune

namespace
{

using vlmdb::dbtune::default_keywords;
using vlmdb::dbtune::default_row_warning;
using vlmdb::dbtune::DefaultRow;

int32_t insert_row(DB_INSTANCE *instance, DB_SDA *sda, const char *keyword, const DefaultRow &row,
                   DB_DBTUNE_ROW *failed_row)
{
  // The insert upper-cases its texts in place.
  char keyword_text[DB_DBTUNE_KEYWORD_SIZE + 1];
  char parameter_text[DB_DBTUNE_PARAMETER_SIZE + 1];
  std::snprintf(keyword_text, sizeof keyword_text, "%s", keyword);
  std::snprintf(parameter_text, sizeof parameter_text, "%s", row.parameter);
  return S_insert_dbtuneTab_row(instance, sda, keyword_text, parameter_text, row.config_string,
                                failed_row);
}

} // namespace

int32_t S_insert_dbtuneTab_defaults_data(DB_INSTANCE *instance, const char *source_name,
                                         const DB_DBTUNE_KEYWORD_COMPLETE *keyword_complete,
                                         DB_DBTUNE_ROW *failed_row,
                                         const DB_DBTUNE_PARAM_SEEN *param_seen)
{
  DbtuneInsertStatement statement(instance);
  DB_SDA *sda = &statement.sda;
  const std::string message =
      std::string("Error: OCI oparse error.\nSqlstmt: ") + DB_DBTUNE_INSERT_BLOCK + " \n";
  if (int32_t status = statement.prepare(message.c_str()); status != 0)
    return status;
  for (const auto &keyword : default_keywords()) {
    if (keyword_complete->flags[keyword.complete_flag] != 0)
      continue;
    for (const DefaultRow &row : keyword.rows) {
      if (param_seen->flags[row.flag] != 0)
        continue;
      VLS_print_vlmerr(instance->log, 0, "%s",
                       default_row_warning(source_name, keyword.keyword, row).c_str());
      const int32_t status = insert_row(instance, sda, keyword.keyword, row, failed_row);
      if (status == 0)
        continue;
      if (db_dbtune_connection_lost(instance->error.ext_error))
        return instance->error.vlm_error = DB_DBTUNE_CONNECTION_LOST;
      VLS_print_vlmerr(instance->log, 0,
                       "S_insert_dbtuneTab_defaults_data(): Error insert data to DBTUNE table.\n");
      return status;
    }
  }
  return 0;
}
