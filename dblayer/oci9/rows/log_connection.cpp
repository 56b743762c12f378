#include "vlm_dblog_connection.h"

extern "C" VL_ERROR_CODE DB_log_init(DB_INSTANCE *)
{
  return -83;
}

extern "C" VL_ERROR_CODE DB_log_end(DB_INSTANCE *)
{
  return -83;
}
