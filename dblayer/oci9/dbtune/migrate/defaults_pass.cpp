// The defaults pass of the migration, and the migration itself.
#include <strings.h>

#include "core/db_sda.h"
#include "dbtune/dbtune_rows.h"
#include "dbtune/defaults/defaults_insert.h"
#include "dbtune/defaults/param_flags.h"
#include "dbtune/migrate/table_migrate.h"
#include "vlm_dbsetup.h"

int32_t S_migrate_dbtuneTab_insert_defVal(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row,
                                          DB_DBTUNE_PARAM_SEEN *seen)
{
  DB_DBTUNE_ROW_LIST rows{};
  if (int32_t status = db_fetch_dbtune_rows(instance, "", "", &rows, DBTUNE_FETCH_ALL);
      status != 0) {
    return status;
  }
  for (int32_t i = 0; i < rows.count; ++i)
    db_dbtune_mark_prefixes(seen, rows.keyword[i], rows.parameter_name[i]);
  db_free_dbtune_rows(&rows);
  DB_DBTUNE_KEYWORD_COMPLETE complete{};
  db_dbtune_mark_complete(seen, &complete, DbtuneCompleteRule::Migration);
  for (int32_t flag : complete.flags) {
    if (flag != 0)
      continue;
    if (int32_t status =
            S_insert_dbtuneTab_defaults_data(instance, "DBTUNE", &complete, failed_row, seen);
        status != 0) {
      db_transaction_rollback(instance);
      return status;
    }
    break;
  }
  return db_transaction_commit(instance);
}

VL_ERROR_CODE DB_dbtune_table_migrate(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row)
{
  DB_DBTUNE_PARAM_SEEN seen{};
  if (int32_t status = db_migrate_dbtune_tab_indexes(instance, failed_row); status != 0)
    return status;
  return S_migrate_dbtuneTab_insert_defVal(instance, failed_row, &seen);
}
