// The defaults pass over the built-in rows.
#include "dbtune/defaults/defaults_insert.h"

#include <cstdio>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "dbtune/insert/insert_batch.h"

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

} // namespace

int32_t S_insert_dbtuneTab_defaults_data(DB_INSTANCE *instance, const char *source_name,
                                         const DB_DBTUNE_KEYWORD_COMPLETE *keyword_complete,
                                         DB_DBTUNE_ROW *failed_row,
                                         const DB_DBTUNE_PARAM_SEEN *param_seen)
{
  DbtuneInsertBatch batch(instance);
  const std::string message =
      std::string("Error: OCI oparse error.\nSqlstmt: ") + DB_DBTUNE_INSERT_BLOCK + " \n";
  if (int32_t status = batch.prepare(message.c_str()); status != 0)
    return status;
  // Every missing row in one execution, each warned about as its turn comes.
  std::vector<std::string> warnings;
  for (const auto &keyword : default_keywords()) {
    if (keyword_complete->flags[keyword.complete_flag] != 0)
      continue;
    for (const DefaultRow &row : keyword.rows) {
      if (param_seen->flags[row.flag] != 0)
        continue;
      warnings.push_back(default_row_warning(source_name, keyword.keyword, row));
      batch.add(keyword.keyword, row.parameter, row.config_string);
    }
  }
  const int32_t status = batch.flush(failed_row, nullptr, [&](int32_t row) {
    VLS_print_vlmerr(instance->log, 0, "%s", warnings[static_cast<size_t>(row)].c_str());
  });
  if (status == 0)
    return 0;
  if (db_dbtune_connection_lost(instance->error.ext_error))
    return instance->error.vlm_error = DB_DBTUNE_CONNECTION_LOST;
  VLS_print_vlmerr(instance->log, 0,
                   "S_insert_dbtuneTab_defaults_data(): Error insert data to DBTUNE table.\n");
  return status;
}
