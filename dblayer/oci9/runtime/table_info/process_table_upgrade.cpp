// The columns a process table of an older release lacks.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbtable_info.h"

extern "C" int32_t DBS_process_information_table_upgrade(DB_INSTANCE *instance)
{
  db_clear_vlm_error(instance);
  return db_execute_ddlsql(instance,
                           "ALTER TABLE VLM.process_information ADD (sysname VARCHAR2(32) DEFAULT "
                           "'UNKNOWN' NOT NULL,nodename  VARCHAR2(32) DEFAULT 'UNKNOWN' NOT NULL, "
                           "xdr_needed VARCHAR2(1) DEFAULT 'N' NOT NULL)",
                           0, DB_EXEC_DEFAULT);
}
