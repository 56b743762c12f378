// The server test: a cheap read that tells whether the database link lives.
#include <ctime>

#include "core/instance.h"
#include "vlm_dbinstance.h"
#include "vlm_dbtable_info.h"

namespace
{

// Oracle errors that mean the link to the database is gone.
bool link_gone(int32_t ora)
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

} // namespace

extern "C" VL_ERROR_CODE DB_instance_test_server(DB_INSTANCE *instance)
{
  time_t lineage = 0, all = 0;
  const VL_ERROR_CODE status = DBS_lineage_time_last_modified_get(instance, -1, &lineage, &all);
  if (status != -51)
    return status;
  if (link_gone(instance->error.ext_error))
    return -409;
  VLS_print_vlmerr(instance->log, 0, "Error in testing server status\n");
  return -51;
}
