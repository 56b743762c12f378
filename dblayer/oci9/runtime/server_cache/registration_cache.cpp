// The connection's cache of registrations: records read by id or by name
// and kept until the registrations change, and the row-id and raster
// sequences of a registration brought in line when the worker changes or
// removes it.
#include <strings.h>

#include <cstring>
#include <new>

#include "runtime/registrations/rowid_pipe.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbrasters.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"

namespace
{

// Keeps a copy at the head; a copy that cannot be kept is left out.
void cache(SM_SERVER *server, const VL_REGINFO &registration)
{
  try {
    server->registrations.insert(server->registrations.begin(),
                                 SmCachedRegistration{registration, 0, 0, 0});
  } catch (const std::bad_alloc &) {
  }
}

bool system_rowids(const VL_REGINFO &registration)
{
  return (registration.flags & DB_REG_SYSTEM_ROWIDS) != 0;
}

// A missing sequence is made (for the owner only); a present one is raised
// to the minimum id and given the increment of the allocation mode.
int32_t align_rowid_sequence(SM_SERVER *server, const VL_REGINFO &registration)
{
  DB_INSTANCE *instance = server->instance;
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(instance, &registration, name);
  uint32_t current = 0;
  const int32_t status = DBS_sequence_get_currval(instance, name, &current);
  if (status == -400)
    return db_rowid_sequence_create(instance, &registration, name);
  if (status != 0)
    return status;
  if (current < registration.minimum_id) {
    if (int32_t raised = DBS_registration_set_minimum_rowid(instance, &registration); raised != 0)
      return raised;
  }
  return DBS_registration_set_increment(instance, &registration);
}

constexpr int32_t kRasterColumn = 0x40;
constexpr int32_t kNoRasterColumn = -226;

// A raster column's missing sequence made by its owner above the largest id
// in use (at `minimum_id` at least); an existing one counts as made.
int32_t create_raster_sequence(DB_INSTANCE *instance, const char *name, uint32_t largest,
                               uint32_t minimum_id)
{
  const uint32_t start = largest + 1 < minimum_id ? minimum_id : largest + 1;
  const int32_t made = DBS_sequence_create(instance, name, start, 1, DBS_SEQUENCE_NO_MAXIMUM, 0,
                                           DBS_SEQUENCE_DEFAULT_CACHE);
  return made == -401 ? 0 : made;
}

// The raster-id and band-id sequences of the registration's raster column:
// missing ones made for the owner; a present raster-id sequence below the
// registration's minimum id moves the row-id sequence up to it.
int32_t align_raster_sequences(SM_SERVER *server, const VL_REGINFO &registration)
{
  DB_INSTANCE *instance = server->instance;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration.owner, registration.table_name, table);
  VL_RASCOLINFO raster{};
  const int32_t found = DB_rastercolumn_get_info_by_name(instance, nullptr, table, nullptr,
                                                         registration.owner, &raster);
  if (found == kNoRasterColumn)
    return 0;
  if (found != 0)
    return found;
  const bool owner = sm_user_owns(server, raster.owner);
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_rastercolumn_make_sequence_name(instance, &raster, DBS_RASTER_ID_SEQUENCE, name);
  uint32_t current = 0;
  int32_t status = DBS_sequence_get_currval(instance, name, &current);
  if (status == -400 && owner) {
    uint32_t largest = 0;
    status = DB_raster_get_max_id(instance, raster.rastercolumn_id, &largest);
    if (status == 0)
      status = create_raster_sequence(instance, name, largest, raster.minimum_id);
  } else if (status == 0 && current < registration.minimum_id && system_rowids(registration)) {
    status = DBS_registration_set_minimum_rowid(instance, &registration);
  } else if (status == -400) {
    status = 0;
  }
  if (status != 0)
    return status;
  DBS_rastercolumn_make_sequence_name(instance, &raster, DBS_BAND_ID_SEQUENCE, name);
  status = DBS_sequence_exists(instance, name);
  if (status == -400 && owner) {
    uint32_t largest = 0;
    status = DB_rasterband_get_max_id(instance, raster.rastercolumn_id, &largest);
    if (status == 0)
      status = create_raster_sequence(instance, name, largest, 0);
  } else if (status == -400) {
    status = 0;
  }
  return status;
}

// The registration read by id, and the name of its row-id sequence.
int32_t read_registration(SM_SERVER *server, int32_t registration_id, VL_REGINFO *registration,
                          char *sequence)
{
  if (VL_ERROR_CODE status =
          DBS_registration_get_by_id(server->instance, registration_id, registration);
      status != 0) {
    return status;
  }
  DBS_registered_table_make_sequence_name(server->instance, registration, sequence);
  return 0;
}

} // namespace

SmCachedRegistration *sm_cached_registration(SM_SERVER *server, int32_t registration_id)
{
  for (SmCachedRegistration &cached : server->registrations) {
    if (cached.registration.reg_id == registration_id)
      return &cached;
  }
  return nullptr;
}

bool sm_user_owns(SM_SERVER *server, const char *owner)
{
  char user[DB_QUALIFIED_NAME_SIZE] = {};
  return DB_instance_get_current_user(server->instance, user) == 0 && strcasecmp(user, owner) == 0;
}

extern "C" {

VL_ERROR_CODE SM_shared_registration_get(SM_SERVER *server, int32_t registration_id,
                                         VL_REGINFO *registration)
{
  if (!server || !registration)
    return -66;
  SM_registration_time_last_modified(server, registration_id);
  if (const SmCachedRegistration *cached = sm_cached_registration(server, registration_id)) {
    *registration = cached->registration;
    return 0;
  }
  if (VL_ERROR_CODE status =
          DBS_registration_get_by_id(server->instance, registration_id, registration);
      status != 0) {
    return status;
  }
  cache(server, *registration);
  return 0;
}

VL_ERROR_CODE SM_registration_find(SM_SERVER *server, const char *database, const char *owner,
                                   const char *table, VL_REGINFO *registration)
{
  if (!server || !database || !owner || !table || !registration)
    return -66;
  SM_registration_time_last_modified(server, 0);
  for (const SmCachedRegistration &cached : server->registrations) {
    const VL_REGINFO &r = cached.registration;
    if (std::strcmp(r.database, database) == 0 && std::strcmp(r.owner, owner) == 0 &&
        std::strcmp(r.table_name, table) == 0) {
      *registration = r;
      return 0;
    }
  }
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(owner, table, name);
  if (VL_ERROR_CODE status = DBS_registration_get_by_name(server->instance, name, registration);
      status != 0) {
    return status;
  }
  cache(server, *registration);
  return 0;
}

VL_ERROR_CODE SM_shared_registration_set(SM_SERVER *server, int32_t registration_id,
                                         const VL_REGINFO *registration)
{
  if (!server || !registration)
    return -66;
  VL_REGINFO changed = *registration;
  changed.reg_id = registration_id;
  if (system_rowids(changed)) {
    if (VL_ERROR_CODE status = align_rowid_sequence(server, changed); status != 0)
      return status;
  }
  if (changed.flags & kRasterColumn) {
    if (VL_ERROR_CODE status = align_raster_sequences(server, changed); status != 0)
      return status;
  }
  return SM_shared_registration_touch(server);
}

VL_ERROR_CODE SM_shared_registration_clear(SM_SERVER *server, int32_t registration_id)
{
  if (!server)
    return -66;
  VL_REGINFO registration{};
  char sequence[DB_QUALIFIED_NAME_SIZE];
  if (VL_ERROR_CODE status = read_registration(server, registration_id, &registration, sequence);
      status != 0) {
    return status;
  }
  if (system_rowids(registration) && sm_user_owns(server, registration.owner)) {
    const VL_ERROR_CODE status = DBS_sequence_delete(server->instance, sequence);
    if (status != 0 && status != -37)
      return status;
  }
  if (system_rowids(registration)) {
    // Its row ids go with the registration or its sequence: neither the
    // range held here nor those offered in its pipe is handed out again,
    // and the pipe is left empty.
    if (SmCachedRegistration *cached = sm_cached_registration(server, registration_id))
      cached->range_count = 0;
    if (VL_ERROR_CODE status = DBS_registration_clear_rowids(server->instance, registration_id);
        status != 0) {
      sm_log_failure(server, "Row-id pipe of a cleared registration not emptied (%d, %d): %s %s\n",
                     status);
    }
  }
  return SM_shared_registration_touch(server);
}

VL_ERROR_CODE SM_shared_registration_operate(SM_SERVER *server, int32_t registration_id,
                                             SM_REGISTRATION_OPERATION operation, void *context)
{
  if (!server || !operation)
    return -66;
  VL_REGINFO registration{};
  char sequence[DB_QUALIFIED_NAME_SIZE];
  if (VL_ERROR_CODE status = read_registration(server, registration_id, &registration, sequence);
      status != 0) {
    return status;
  }
  uint32_t next_rowid = 0;
  if (system_rowids(registration)) {
    if (VL_ERROR_CODE status = DBS_sequence_get_currval(server->instance, sequence, &next_rowid);
        status != 0) {
      return status;
    }
    ++next_rowid;
  }
  VL_REGINFO copy = registration;
  VL_ERROR_CODE status = operation(context, &copy, &next_rowid);
  if (status == 0 && std::memcmp(&copy, &registration, sizeof copy) != 0)
    status = SM_shared_registration_set(server, registration_id, &copy);
  return status;
}

} // extern "C"
