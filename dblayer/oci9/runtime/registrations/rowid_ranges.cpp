// Row-id ranges of a registration handed out from its pipe and its
// sequence, and the sequence brought in line with the registration.
#include <strings.h>

#include <algorithm>

#include "core/instance.h"
#include "runtime/registrations/rowid_pipe.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_dbversions.h"

namespace
{

bool single_allocation(const VL_REGINFO *registration)
{
  return (registration->flags & DB_REG_SINGLE_ROWID_ALLOCATION) != 0;
}

// A range from the pipe that reaches the minimum id, cut to begin there;
// ranges wholly below it are dropped. 0, -450 when none is left, or a
// failure.
int32_t range_from_pipe(DB_INSTANCE *instance, const VL_REGINFO *registration, uint32_t *start,
                        uint32_t *count)
{
  const uint64_t minimum = registration->minimum_id;
  while (true) {
    uint32_t s = 0, c = 0;
    if (int32_t status = S_rowid_range_from_pipe(instance, registration->reg_id, &s, &c);
        status != 0) {
      return status;
    }
    if (uint64_t{s} + c <= minimum)
      continue;
    if (s < minimum) {
      c -= static_cast<uint32_t>(minimum - s);
      s = static_cast<uint32_t>(minimum);
    }
    *start = s;
    *count = c;
    return 0;
  }
}

// Draws the next value, creating the sequence once when it is missing.
int32_t draw(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *name, bool *created,
             uint32_t *value)
{
  int32_t status = DBS_sequence_get_nextval(instance, name, value);
  if (status == -400 && !*created) {
    *created = true;
    status = db_rowid_sequence_create(instance, registration, name);
    if (status == 0)
      status = DBS_sequence_get_nextval(instance, name, value);
  }
  return status;
}

// Draws `draws` blocks of `increment` ids and collects those that follow
// each other; a block another process's draw separated from them goes to
// the pipe and ends the drawing.
int32_t ranges_from_sequence(DB_INSTANCE *instance, const VL_REGINFO *registration, uint32_t draws,
                             int32_t increment, uint32_t *start, uint32_t *count)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(instance, registration, name);
  const auto block = static_cast<uint32_t>(increment);
  bool created = false;
  for (uint32_t drawn = 0; drawn < draws; ++drawn) {
    uint32_t value = 0;
    if (int32_t status = draw(instance, registration, name, &created, &value); status != 0) {
      if (*count != 0)
        DBS_registration_return_rowid_range(instance, registration->reg_id, *start, *count);
      *start = 0;
      *count = 0;
      return status;
    }
    if (*count == 0) {
      *start = value;
      *count = block;
    } else if (value - *start == *count) {
      *count += block;
    } else {
      DBS_registration_return_rowid_range(instance, registration->reg_id, value, block);
      break;
    }
  }
  return 0;
}

} // namespace

int32_t db_rowid_sequence_create(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                 const char *name)
{
  if (strcasecmp(registration->owner, instance->user_name) != 0)
    return -400;
  uint32_t highest = 0;
  if (int32_t status = DB_registered_table_get_max_rowid(instance, registration, &highest);
      status != 0) {
    return status;
  }
  const uint32_t start = std::max(highest + 1, registration->minimum_id);
  const bool single = single_allocation(registration);
  const int32_t status =
      DBS_sequence_create(instance, name, start, single ? 1 : DB_ROWID_BLOCK_SIZE, DB_ROWID_MAXIMUM,
                          0, single ? DBS_SEQUENCE_NO_CACHE : DBS_SEQUENCE_DEFAULT_CACHE);
  return status == -401 ? 0 : status;
}

extern "C" {

VL_ERROR_CODE DBS_registration_get_rowid_range(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, uint32_t wanted,
                                               int32_t increment, uint32_t *start, uint32_t *count)
{
  *start = 0;
  *count = 0;
  if (increment < 1)
    return -66;
  const int32_t status = range_from_pipe(instance, registration, start, count);
  if (status != -450)
    return status;
  const auto draws = static_cast<uint32_t>((uint64_t{wanted} + increment - 1) / increment);
  return ranges_from_sequence(instance, registration, draws, increment, start, count);
}

VL_ERROR_CODE DBS_registration_set_minimum_rowid(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(instance, registration, name);
  int32_t increment = 0;
  if (int32_t status = DBS_sequence_get_increment(instance, name, &increment); status != 0)
    return status;
  const uint64_t minimum = registration->minimum_id;
  uint32_t value = 0;
  do {
    if (int32_t status = DBS_sequence_get_nextval(instance, name, &value); status != 0)
      return status;
  } while (uint64_t{value} + increment - 1 < minimum);
  const uint64_t first = std::max<uint64_t>(minimum, value);
  const uint64_t end = uint64_t{value} + increment; // one past the block
  return DBS_registration_return_rowid_range(instance, registration->reg_id,
                                             static_cast<uint32_t>(first),
                                             static_cast<uint32_t>(end - first));
}

VL_ERROR_CODE DBS_registration_set_increment(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(instance, registration, name);
  const int32_t wanted = single_allocation(registration) ? 1 : DB_ROWID_BLOCK_SIZE;
  int32_t old = wanted;
  uint32_t value = 0;
  if (wanted == 1) {
    if (int32_t status = DBS_sequence_get_increment(instance, name, &old); status != 0)
      return status;
    if (old != 1) {
      if (int32_t status = DBS_sequence_get_nextval(instance, name, &value); status != 0)
        return status;
      if (int32_t status = DBS_registration_return_rowid_range(instance, registration->reg_id,
                                                               value, static_cast<uint32_t>(old));
          status != 0) {
        return status;
      }
    }
  }
  const int32_t status = DBS_sequence_set_increment(instance, name, wanted);
  if (status != 0 || wanted != 1 || old == 1)
    return status;
  // The sequence now counts one by one through the block just offered:
  // skip to the first value beyond it and offer that one id.
  const uint64_t beyond = uint64_t{value} + old;
  uint32_t next = 0;
  do {
    if (int32_t failed = DBS_sequence_get_nextval(instance, name, &next); failed != 0)
      return failed;
  } while (next < beyond);
  DBS_registration_return_rowid_range(instance, registration->reg_id, next, 1);
  return 0;
}

} // extern "C"
