// Intercept printers of the server configuration and of an instance's
// status, users, locks and process statistics.
#include "channel/intercept_heading.h"
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

using vlm::intercept::body_prefix;
using vlm::intercept::end_item;
using vlm::intercept::heading;

extern "C" void INTERCEPT_serverInfo(FILE *stream, const VL_SERVERINFO *info, const char *direction)
{
  heading(stream, "%s ServerConfig:\n", direction);
  VL_list_svrInfo_list(stream, info, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_status(FILE *stream, const VL_INSTANCE_STATUS *status,
                                          const char *direction)
{
  heading(stream, "%s Instance status \n", direction);
  VL_list_instance_status(stream, status, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_user_list(FILE *stream, const VL_INSTANCE_USER *users,
                                             int32_t count, const char *direction)
{
  heading(stream, "%s Locks:  [%d]\n", direction, count);
  VL_list_instance_user_list(stream, users, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_layer_lock_list(FILE *stream, const VL_INSTANCE_LOCK *locks,
                                                   int32_t count, const char *direction)
{
  heading(stream, "%s Instance Layer Locks:  [%d]\n", direction, count);
  VL_list_instance_layer_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_table_lock_list(FILE *stream,
                                                   const VL_INSTANCE_TABLE_LOCK *locks,
                                                   int32_t count, const char *direction)
{
  heading(stream, "%s Locks:  [%d]\n", direction, count);
  VL_list_instance_table_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_state_lock_list(FILE *stream,
                                                   const VL_INSTANCE_STATE_LOCK *locks,
                                                   int32_t count, const char *direction)
{
  heading(stream, "%s Locks:  [%d]\n", direction, count);
  VL_list_instance_state_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_instance_version_lock_list(FILE *stream,
                                                     const VL_INSTANCE_VERSION_LOCK *locks,
                                                     int32_t count, const char *direction)
{
  heading(stream, "%s Locks:  [%d]\n", direction, count);
  VL_list_instance_version_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_stats_lock_list(FILE *stream, const VL_INSTANCE_STATS *stats,
                                          int32_t count, const char *direction)
{
  heading(stream, "%s statistics lock list\n", direction);
  VL_list_instance_stats_lock_list(stream, stats, count, 0, body_prefix);
  end_item(stream);
}
