// Cached times of last change of the shared definitions and of lineages,
// read at most once per refresh interval, the change stamps the caches
// keep their entries under, and the stamps of this connection's own
// changes.
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "runtime/server_cache/server_record.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_info.h"
#include "vlm_smserver.h"
#include "vlm_smserver_refresh.h"
#include "vlm_smstamps.h"

namespace
{

// True when the times were read again.
bool refresh_if_due(SM_SERVER *server)
{
  if (server->no_locking || server->check_suspended || server->refresh_interval == -1)
    return false;
  const time_t now = std::time(nullptr);
  if (static_cast<uint32_t>(now - server->last_refresh) <
      static_cast<uint32_t>(server->refresh_interval)) {
    return false;
  }
  int32_t times[DB_TLM_COUNT] = {};
  if (DBS_table_time_last_modified_get(server->instance, times) != 0)
    return false;
  for (int32_t i = 0; i < SM_TIME_COUNT; ++i) {
    if (server->changed[i] != times[i] || server->unsettled[i]) {
      if (++server->change_stamps[i] == 0)
        server->change_stamps[i] = 1;
    }
    server->changed[i] = times[i];
    server->unsettled[i] = now <= times[i];
  }
  server->last_refresh = now;
  return true;
}

uint32_t change_stamp(SM_SERVER *server, SmTimeIndex index)
{
  if (sm_no_flagging())
    return static_cast<uint32_t>(std::time(nullptr));
  refresh_if_due(server);
  return server->change_stamps[index];
}

// Empties the registration cache when the registrations' stamp moved since
// its records were read.
void settle_registrations(SM_SERVER *server)
{
  refresh_if_due(server);
  const uint32_t stamp = server->change_stamps[SM_TIME_REGISTRATIONS];
  if (stamp != server->registrations_stamp) {
    sm_registration_cache_release(server);
    server->registrations_stamp = stamp;
  }
}

time_t cached_time(SM_SERVER *server, SmTimeIndex index)
{
  if (sm_no_flagging())
    return std::time(nullptr);
  refresh_if_due(server);
  return server->changed[index];
}

// Stamps a table as changed at the database's present time.
VL_ERROR_CODE touch(SM_SERVER *server, const char *table)
{
  if (sm_no_flagging())
    return 0;
  int32_t now = 0;
  if (VL_ERROR_CODE status = DB_dbms_current_time(server->instance, &now); status != 0)
    return status;
  const VL_ERROR_CODE status = DBS_table_time_last_modified_set(server->instance, table, now);
  if (status == 0)
    server->last_refresh = 0;
  return status;
}

} // namespace

SmLineageTime *sm_lineage_node(SM_SERVER *server, int32_t lineage, bool add)
{
  for (SmLineageTime &node : server->lineages) {
    if (node.lineage == lineage)
      return &node;
  }
  if (!add)
    return nullptr;
  try {
    server->lineages.push_front(SmLineageTime{lineage, 0, 0});
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  return &server->lineages.front();
}

extern "C" {

time_t SM_layer_get_time_last_modified(SM_SERVER *server)
{
  return cached_time(server, SM_TIME_LAYERS);
}

time_t SM_xml_get_time_last_modified(SM_SERVER *server)
{
  return cached_time(server, SM_TIME_XML_COLUMNS);
}

time_t SM_rastercolumn_get_time_last_modified(SM_SERVER *server)
{
  return cached_time(server, SM_TIME_RASTER_COLUMNS);
}

time_t SM_registration_time_last_modified(SM_SERVER *server, int32_t)
{
  if (sm_no_flagging())
    return std::time(nullptr);
  settle_registrations(server);
  return server->changed[SM_TIME_REGISTRATIONS];
}

uint32_t SM_layer_change_stamp(SM_SERVER *server)
{
  return change_stamp(server, SM_TIME_LAYERS);
}

uint32_t SM_xml_change_stamp(SM_SERVER *server)
{
  return change_stamp(server, SM_TIME_XML_COLUMNS);
}

uint32_t SM_rastercolumn_change_stamp(SM_SERVER *server)
{
  return change_stamp(server, SM_TIME_RASTER_COLUMNS);
}

uint32_t SM_registration_change_stamp(SM_SERVER *server)
{
  if (sm_no_flagging())
    return static_cast<uint32_t>(std::time(nullptr));
  settle_registrations(server);
  return server->change_stamps[SM_TIME_REGISTRATIONS];
}

int32_t SM_registration_refresh_now(SM_SERVER *server)
{
  if (!server || sm_no_flagging() || server->no_locking || server->check_suspended ||
      server->refresh_interval == -1)
    return 0;
  const uint32_t before = server->change_stamps[SM_TIME_REGISTRATIONS];
  server->last_refresh = 0;
  settle_registrations(server);
  return server->change_stamps[SM_TIME_REGISTRATIONS] != before ? 1 : 0;
}

VL_ERROR_CODE SM_layer_touch(SM_SERVER *server, int32_t)
{
  return touch(server, "VLM.LAYERS");
}

VL_ERROR_CODE SM_rastercolumn_touch(SM_SERVER *server)
{
  return touch(server, "VLM.RASTER_COLUMNS");
}

VL_ERROR_CODE SM_xml_touch(SM_SERVER *server)
{
  char admin[DB_OWNER_NAME_SIZE] = {};
  DB_instance_get_admin_user(server->instance, admin);
  return touch(server, (std::string(admin) + ".VLM_XML_COLUMNS").c_str());
}

VL_ERROR_CODE SM_shared_registration_touch(SM_SERVER *server)
{
  sm_registration_cache_release(server);
  return touch(server, "VLM.TABLE_REGISTRY");
}

VL_ERROR_CODE SM_states_set_last_modified(SM_SERVER *server, time_t time)
{
  if (sm_no_flagging())
    return 0;
  return DBS_table_time_last_modified_set(server->instance, "VLM.STATES",
                                          static_cast<int32_t>(time));
}

VL_ERROR_CODE SM_lineage_set_last_modified(SM_SERVER *server, int32_t lineage, time_t time)
{
  if (VL_ERROR_CODE status = DBS_lineage_time_last_modified_set(server->instance, lineage, time);
      status != 0) {
    return status;
  }
  SmLineageTime *node = sm_lineage_node(server, lineage, true);
  if (!node)
    return -12;
  node->read_time = 0;
  return 0;
}

namespace
{

VL_ERROR_CODE lineage_time(SM_SERVER *server, int32_t lineage, bool once_a_second, time_t *time)
{
  SmLineageTime *node = sm_lineage_node(server, lineage, true);
  SmLineageTime *all = node ? sm_lineage_node(server, -1, true) : nullptr;
  if (!all)
    return -12;
  const time_t now = std::time(nullptr);
  if (!server->no_locking && (!once_a_second || node->read_time != now)) {
    time_t lineage_time = 0, all_time = 0;
    if (DBS_lineage_time_last_modified_get(server->instance, lineage, &lineage_time, &all_time) ==
        0) {
      node->read_time = now;
      if (lineage_time != 0)
        node->time = lineage_time;
      all->read_time = node->read_time;
      if (all_time != 0)
        all->time = all_time;
    }
  }
  *time = node->time;
  return 0;
}

} // namespace

VL_ERROR_CODE SM_lineage_get_last_modified(SM_SERVER *server, int32_t lineage, time_t *time)
{
  return lineage_time(server, lineage, true, time);
}

VL_ERROR_CODE SM_lineage_read_last_modified(SM_SERVER *server, int32_t lineage, time_t *time)
{
  return lineage_time(server, lineage, false, time);
}

VL_ERROR_CODE SM_default_state_id_set(SM_SERVER *server, int32_t state_id)
{
  if (sm_no_flagging())
    return 0;
  int32_t now = 0;
  if (VL_ERROR_CODE status = DB_dbms_current_time(server->instance, &now); status != 0)
    return status;
  if (VL_ERROR_CODE status = SM_lineage_set_last_modified(server, -1, now); status != 0)
    return status;
  server->default_state = state_id;
  server->default_state_stamp = now;
  server->default_state_unsettled = true;
  return 0;
}

VL_ERROR_CODE SM_disable_tlm_check(SM_SERVER *server)
{
  SM_registration_time_last_modified(server, 0);
  server->check_suspended = 1;
  return 0;
}

VL_ERROR_CODE SM_enable_tlm_check(SM_SERVER *server)
{
  server->check_suspended = 0;
  SM_registration_time_last_modified(server, 0);
  return 0;
}

} // extern "C"
