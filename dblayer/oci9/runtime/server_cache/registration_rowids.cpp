// Row-id ranges of a cached registration: a range given back is held for
// the next request, others come from the registration's pipe and sequence.
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"

namespace
{

// The sequence's increment; for a missing sequence 1 or 16 by the
// allocation mode when the connected user owns the table (the sequence is
// made with it), else -51 with the missing sequence named.
int32_t learn_block_size(SM_SERVER *server, SmCachedRegistration *cached)
{
  const VL_REGINFO &registration = cached->registration;
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(server->instance, &registration, name);
  int32_t increment = 0;
  const int32_t status = DBS_sequence_get_increment(server->instance, name, &increment);
  if (status == -400) {
    if (!sm_user_owns(server, registration.owner)) {
      VL_ERROR error{};
      error.vlm_error = -51;
      std::snprintf(error.err_msg1, sizeof error.err_msg1, "Sequence %s does not exist.", name);
      db_instance_set_xerr(server->instance, error);
      return -51;
    }
    increment = (registration.flags & DB_REG_SINGLE_ROWID_ALLOCATION) ? 1 : DB_ROWID_BLOCK_SIZE;
  } else if (status != 0) {
    return status;
  }
  cached->block_size = increment;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_registration_get_rowid_range(SM_SERVER *server, int32_t registration_id,
                                              uint32_t wanted, int32_t, int32_t, uint32_t *first,
                                              uint32_t *count)
{
  if (!server || !first || !count)
    return -66;
  *first = 0;
  *count = 0;
  if (SmCachedRegistration *cached = sm_cached_registration(server, registration_id);
      cached && cached->range_count > 0) {
    *first = cached->range_start;
    *count = wanted < cached->range_count ? wanted : cached->range_count;
    cached->range_start += *count;
    cached->range_count -= *count;
    return 0;
  }
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = SM_shared_registration_get(server, registration_id, &registration);
      status != 0) {
    return status;
  }
  SmCachedRegistration *cached = sm_cached_registration(server, registration_id);
  if (!cached)
    return -12;
  if (cached->block_size == 0) {
    if (int32_t status = learn_block_size(server, cached); status != 0)
      return status;
  }
  const VL_ERROR_CODE status = DBS_registration_get_rowid_range(
      server->instance, &cached->registration, wanted, cached->block_size, first, count);
  return status == -400 ? -1 : status;
}

VL_ERROR_CODE SM_registration_return_rowid_range(SM_SERVER *server, int32_t registration_id,
                                                 uint32_t first, uint32_t count)
{
  if (!server)
    return -66;
  if (count == 0)
    return 0;
  SmCachedRegistration *cached = sm_cached_registration(server, registration_id);
  if (!cached) {
    const VL_ERROR_CODE status =
        DBS_registration_return_rowid_range(server->instance, registration_id, first, count);
    return status == -400 ? -1 : status;
  }
  if (cached->range_count == 0) {
    cached->range_start = first;
    cached->range_count = count;
    return 0;
  }
  // Of the held range and the one given back, the lower merges into the
  // higher when it ends where that begins; else the higher is held.
  uint32_t low_start = first, low_count = count;
  uint32_t high_start = cached->range_start, high_count = cached->range_count;
  if (high_start < low_start) {
    std::swap(low_start, high_start);
    std::swap(low_count, high_count);
  }
  if (uint64_t{low_start} + low_count == high_start &&
      uint64_t{low_count} + high_count <= UINT32_MAX) {
    cached->range_start = low_start;
    cached->range_count = low_count + high_count;
    return 0;
  }
  cached->range_start = high_start;
  cached->range_count = high_count;
  const VL_ERROR_CODE status =
      DBS_registration_return_rowid_range(server->instance, registration_id, low_start, low_count);
  return status == -400 ? -1 : status;
}

} // extern "C"
