// Instance-wide answers by code, and the cached state of the default
// version.
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbversions.h"
#include "vlm_smserver.h"

namespace
{

uint32_t row_count(SM_SERVER *server, const char *table)
{
  uint32_t count = 0;
  return DBS_table_get_row_count(server->instance, table, &count) == 0 ? count : 0;
}

uint32_t max_id(SM_SERVER *server, const char *table, const char *column)
{
  uint32_t id = 0;
  return DBS_table_get_max_id(server->instance, table, column, &id) == 0 ? id : 0;
}

uint32_t next_value(SM_SERVER *server, const char *sequence)
{
  uint32_t value = 0;
  return DBS_sequence_get_nextval(server->instance, sequence, &value) == 0 ? value : 0xffffffffu;
}

// Whether the default state may have moved since it was cached: the
// all-lineages time, read now, is later than the cached stamp, or equal to
// a stamp whose second had not passed when the state was cached.
// *read_time is the all-lineages time read here (0 when none was).
bool default_state_changed(SM_SERVER *server, time_t *read_time)
{
  *read_time = 0;
  if (sm_no_flagging())
    return true;
  if (server->no_locking || server->check_suspended)
    return false;
  time_t all = 0;
  if (SM_lineage_read_last_modified(server, -1, &all) != 0)
    return true;
  *read_time = all;
  return all > server->default_state_stamp ||
         (all == server->default_state_stamp && server->default_state_unsettled);
}

uint32_t default_state(SM_SERVER *server)
{
  time_t read_time = 0;
  const bool changed = default_state_changed(server, &read_time);
  if (!changed && server->default_state != -1)
    return static_cast<uint32_t>(server->default_state);
  char admin[DB_OWNER_NAME_SIZE] = {};
  DB_instance_get_admin_user(server->instance, admin);
  const time_t read_at = std::time(nullptr);
  VL_VERSIONINFO version{};
  if (DB_version_get_by_name(server->instance, admin, "DEFAULT", &version) != 0)
    return 0;
  server->default_state = version.state_id;
  const SmLineageTime *node = sm_lineage_node(server, -1, false);
  server->default_state_stamp = node ? node->time : read_time;
  server->default_state_unsettled = read_at <= server->default_state_stamp;
  return static_cast<uint32_t>(version.state_id);
}

} // namespace

extern "C" {

uint32_t SM_shared_info(SM_SERVER *server, SM_INFO_CODE code)
{
  switch (code) {
  case SM_INFO_FIXED_25:
  case SM_INFO_FIXED_26:
  case SM_INFO_FIXED_27:
  case SM_INFO_FIXED_29:
    return 2;
  case SM_INFO_NONE:
  case SM_INFO_UNUSED:
    return 0;
  default:
    break;
  }
  if (!server)
    return 0;
  switch (code) {
  case SM_INFO_PROCESS_COUNT:
  case SM_INFO_PROCESS_COUNT_ALT:
    return row_count(server, "VLM.PROCESS_INFORMATION");
  case SM_INFO_LAYER_LOCK_COUNT:
  case SM_INFO_LAYER_LOCK_COUNT_ALT:
    return row_count(server, "VLM.LAYER_LOCKS");
  case SM_INFO_LAYER_COUNT:
    return row_count(server, "VLM.LAYERS");
  case SM_INFO_MAX_LAYER_ID:
    return max_id(server, "VLM.LAYERS", "layer_id");
  case SM_INFO_REGISTRATION_COUNT:
    return row_count(server, "VLM.TABLE_REGISTRY");
  case SM_INFO_MAX_REGISTRATION_ID: {
    uint32_t id = 0;
    return DBS_registry_table_get_max_id(server->instance, &id) == 0 ? id : 0;
  }
  case SM_INFO_STATE_LOCK_COUNT:
  case SM_INFO_STATE_LOCK_COUNT_ALT:
    return row_count(server, "VLM.STATE_LOCKS");
  case SM_INFO_MAX_RASTERCOLUMN_ID:
    return max_id(server, "VLM.RASTER_COLUMNS", "rastercolumn_id");
  case SM_INFO_TABLE_LOCK_COUNT:
  case SM_INFO_TABLE_LOCK_COUNT_ALT:
    return row_count(server, "VLM.TABLE_LOCKS");
  case SM_INFO_NEXT_STATE_ID:
    // The sequence set-up makes; older schemas named it without the suffix.
    return next_value(server, "VLM.STATE_ID_GENERATOR_NC");
  case SM_INFO_NEXT_METADATA_ID:
    return next_value(server, "VLM.METADATA_ID_GENERATOR");
  case SM_INFO_NEXT_LOCATOR_ID:
    return next_value(server, "VLM.LOCATOR_ID_GENERATOR");
  case SM_INFO_NEXT_VERSION_ID:
    return next_value(server, "VLM.VERSION_ID_GENERATOR");
  case SM_INFO_OBJECT_LOCK_COUNT:
  case SM_INFO_OBJECT_LOCK_COUNT_ALT:
    return row_count(server, "VLM.OBJECT_LOCKS");
  case SM_INFO_DEFAULT_STATE_ID:
    return default_state(server);
  case SM_INFO_NEXT_LAYER_ID:
    return next_value(server, "VLM.LAYER_ID_GENERATOR");
  case SM_INFO_NEXT_REGISTRATION_ID:
    return next_value(server, "VLM.TABLE_ID_GENERATOR");
  case SM_INFO_NEXT_RASTERCOLUMN_ID:
    return next_value(server, "VLM.RASTERCOLUMN_ID_GENERATOR");
  case SM_INFO_CONNECTION_ID:
    return static_cast<uint32_t>(server->vlm_id);
  default:
    return 0;
  }
}

} // extern "C"
