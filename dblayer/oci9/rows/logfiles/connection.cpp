// The log-file system is not built yet: log files stay disabled, and the
// start and end of a connection's log files have nothing to do.
#include "vlm_dblog_connection.h"

extern "C" VL_ERROR_CODE DB_log_init(DB_INSTANCE *)
{
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_end(DB_INSTANCE *)
{
  return 0;
}
