// The row-locking mode of a stream, its registration and its preparation.
#include <cstdio>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "versions/row_locks.h"
#include "versions/row_locks/row_lock_data.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kFetchLock = 0x1;
constexpr int32_t kUpdateLock = 0x4;
constexpr int32_t kFetchUnlock = 0x8;
constexpr int32_t kUpdateUnlock = 0x10;
constexpr int32_t kShowMine = 0x20;
constexpr int32_t kShowOthers = 0x40;
constexpr int32_t kShowUnlocked = 0x80;
constexpr int32_t kShowBits = kShowMine | kShowOthers | kShowUnlocked;
constexpr int32_t kFetchOnly = 0x100;
constexpr int32_t kValidBits = 0x1FF;
constexpr int32_t kLockBits = 0x7;
constexpr int32_t kUnlockBits = 0x18;
constexpr int32_t kAnyLockBits = 0x1F;
constexpr int32_t kMaskConflict = -241;
constexpr int32_t kHasRowId = 0x1;
constexpr int32_t kSystemRowId = 0x2;

int32_t apply_mode(DB_ROW_LOCK_STATE &locks, int32_t mode)
{
  if (mode == 0 || mode == locks.mode)
    return 0;
  if ((mode & ~kValidBits) != 0)
    return -66;
  if (((mode & kFetchLock) && (mode & kFetchUnlock)) ||
      ((mode & kUpdateLock) && (mode & kUpdateUnlock))) {
    return kMaskConflict;
  }
  int32_t result = locks.mode;
  if (mode & kFetchLock)
    result &= ~kFetchUnlock;
  if (mode & kFetchUnlock)
    result &= ~kFetchLock;
  if (mode & kUpdateLock)
    result &= ~kUpdateUnlock;
  if (mode & kUpdateUnlock)
    result &= ~kUpdateLock;
  result |= mode;
  const int32_t show = result & kShowBits;
  if (((result & (kFetchLock | kFetchUnlock)) && (result & kShowOthers)) ||
      (show == kShowMine && (result & kFetchLock)) ||
      (show == kShowUnlocked && (result & kFetchUnlock))) {
    return kMaskConflict;
  }
  if ((result & kFetchOnly) && !(result & (kFetchLock | kFetchUnlock)))
    return -66;
  locks.mode = result;
  locks.initialised = 0;
  return 0;
}

void clear_errors(DB_STREAM *stream)
{
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
}

} // namespace

DB_ROW_LOCK_DATA *db_row_lock_data(DB_STREAM *stream)
{
  if (!stream->row_locks.data)
    stream->row_locks.data = new (std::nothrow) DB_ROW_LOCK_DATA;
  return stream->row_locks.data;
}

int32_t DB_row_lock_is_enable(const VL_REGINFO *registration, int32_t *reason)
{
  int32_t why = 0;
  if (!registration)
    why = -65;
  else if (registration->reg_id < 1)
    why = -219;
  else if ((registration->flags & VL_REG_ROW_LOCKS) == 0)
    why = -224;
  else if ((registration->flags & kHasRowId) == 0)
    why = -186;
  else if ((registration->flags & kSystemRowId) == 0)
    why = -169;
  if (reason)
    *reason = why;
  return why == 0 ? 1 : 0;
}

int32_t DB_row_lock_set_reginfo(DB_STREAM *stream, const VL_REGINFO *registration)
{
  if (!registration)
    return -65;
  if (registration->reg_id < 1)
    return -219;
  DB_ROW_LOCK_DATA *data = db_row_lock_data(stream);
  if (!data)
    return -12;
  DB_ROW_LOCK_STATE &locks = stream->row_locks;
  data->registration = *registration;
  locks.initialised = 0;
  locks.on = DB_row_lock_is_enable(registration, nullptr);
  data->multiversioned = 0;
  data->lock_table.clear();
  data->row_id_column[0] = '\0';
  data->adds.clear();
  data->deletes.clear();
  if (!locks.on)
    return 0;
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, name);
  data->table = name;
  const int32_t status =
      DB_registered_table_get_row_query_column(stream->instance, registration, data->row_id_column);
  db_make_row_lock_table_name(registration->reg_id, registration->owner, name);
  data->lock_table = name;
  data->multiversioned = (registration->flags & VL_REG_MULTIVERSION) != 0;
  if (data->multiversioned) {
    db_make_adds_table_name(registration->reg_id, registration->owner, name);
    data->adds = name;
    db_make_deletes_table_name(registration->reg_id, registration->owner, name);
    data->deletes = name;
  }
  return status;
}

int32_t DB_stream_set_rowlocking(DB_STREAM *stream, int32_t mode, int32_t *fetch_only)
{
  clear_errors(stream);
  const int32_t status = apply_mode(stream->row_locks, mode);
  if (status == 0 && fetch_only)
    *fetch_only = (stream->row_locks.mode & kFetchOnly) != 0;
  return status;
}

int32_t DB_stream_get_rowlocking(const DB_STREAM *stream, int32_t *mask)
{
  if (!mask)
    return -65;
  *mask = stream->row_locks.mode;
  return 0;
}

int32_t DB_row_lock_init(DB_STREAM *stream, const VL_REGINFO *registration, int32_t buffered,
                         int32_t operation_mode, int32_t capacity, int32_t mode)
{
  clear_errors(stream);
  DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (locks.initialised)
    return 0;
  DB_ROW_LOCK_DATA *data = db_row_lock_data(stream);
  if (!data)
    return -12;
  if (registration && registration->reg_id != data->registration.reg_id) {
    if (int32_t status = DB_row_lock_set_reginfo(stream, registration); status != 0) {
      locks.initialised = 1;
      return status;
    }
  }
  if (!locks.on) {
    locks.initialised = 1;
    return data->registration.reg_id < 1 ? -219 : 0;
  }
  data->buffered = buffered;
  if (operation_mode >= 0)
    stream->operation_mode = operation_mode;
  if (int32_t status = apply_mode(locks, mode); status != 0)
    return status;
  if (DB_instance_get_current_user(stream->instance, data->user) != 0)
    std::snprintf(data->user, sizeof data->user, "%s", stream->instance->user_name);
  if (!data->statement_ready) {
    data->statement_ready = 1;
    data->pending.clear();
    locks.pending = 0;
  }
  data->capacity = capacity <= 0                         ? DB_ROW_LOCK_DEFAULT_CAPACITY
                   : capacity > DB_ROW_LOCK_MAX_CAPACITY ? DB_ROW_LOCK_MAX_CAPACITY
                                                         : capacity;
  int32_t status = 0;
  locks.actions = 0;
  if (locks.mode & kAnyLockBits) {
    try {
      data->pending.reserve(static_cast<size_t>(data->capacity));
    } catch (const std::bad_alloc &) {
      return -12;
    }
    data->deferred = data->buffered != 0;
    if (locks.mode & kLockBits)
      locks.actions |= DB_ROW_LOCK_ADD;
    if (locks.mode & kUnlockBits)
      locks.actions |= DB_ROW_LOCK_REMOVE;
    if (locks.actions == (DB_ROW_LOCK_ADD | DB_ROW_LOCK_REMOVE))
      status = kMaskConflict;
  }
  locks.initialised = 1;
  return status;
}

void db_row_lock_close(DB_STREAM *stream)
{
  DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (locks.data && !locks.data->pending.empty()) {
    if (int32_t status = DB_row_lock_flush(stream); status != 0) {
      VLS_print_vlmerr(stream->instance->log, 1, "DB_stream_close: row locks not written (%d).\n",
                       status);
    }
  }
  delete locks.data;
  locks = DB_ROW_LOCK_STATE{};
}

namespace
{

// The row-locking actions are a setting of the stream: a close that keeps
// the stream's settings keeps them for its next operation.
void release_row_locks(DB_STREAM *stream, int32_t free_all)
{
  const int32_t mode = stream->row_locks.mode;
  db_row_lock_close(stream);
  if (!free_all)
    stream->row_locks.mode = mode;
}

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_ROW_LOCKS, {nullptr, release_row_locks});

} // namespace
