#include "core/systables/older_table_move.h"

#include <memory>
#include <string>

#include "core/instance.h"

int32_t db_move_older_system_table(DB_INSTANCE *instance, DB_SYSTAB_CREATE create,
                                   const char *current, const char *older)
{
  auto config = std::make_unique<DB_SYSTAB_CONFIG>();
  if (int32_t read = DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm",
                                                       config.get());
      read != 0) {
    VLS_print_vlmerr(instance->log, 0, " DB_read_system_tab_storage_config ERROR: %d\n", read);
  }
  if (int32_t status = create(instance, config.get()); status != 0)
    return status;
  const std::string copy =
      std::string("insert into VLM.") + current + " select * from VLM." + older;
  if (int32_t status = db_execute_ddlsql(instance, copy.c_str(), 1, DB_EXEC_RESET); status != 0)
    return status;
  const std::string drop = std::string("drop table VLM.") + older;
  return db_execute_ddlsql(instance, drop.c_str(), 1, DB_EXEC_RESET);
}
