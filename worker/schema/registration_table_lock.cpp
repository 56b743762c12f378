// The exclusive table lock of a registration change.
#include "schema/registration_table_lock.h"

#include "schema/tables.h"
#include "streams/server_stream.h"
#include "vlm_dbnames.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kTableLocked = -248;
constexpr int32_t kSharedLock = 1;
constexpr int32_t kExclusiveLock = 2;

} // namespace

extern "C" {

VL_ERROR_CODE registration_lock_table_exclusive(Server_Connection *conn,
                                                const VL_REGINFO *registration,
                                                Registration_Table_Lock *lock)
{
  *lock = Registration_Table_Lock{-1, 0};
  if (VL_ERROR_CODE status = stream_check_active_table(conn, registration); status != 0)
    return status;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  int32_t count = 0;
  VL_TABLE_LOCK *locks = nullptr;
  if (table_get_locks(conn, table, &count, &locks) == 0 && count > 0) {
    lock->previous_kind = kSharedLock;
    for (int32_t i = 0; i < count; ++i)
      if (locks[i].lock_type != kSharedLock)
        lock->previous_kind = kExclusiveLock;
  }
  table_lock_free_list(count, locks);
  const VL_ERROR_CODE status = SM_table_lock_add(conn->sm_server, registration->reg_id,
                                                 kExclusiveLock);
  if (status == kLockConflict)
    return kTableLocked;
  if (status != 0)
    return status;
  lock->taken = 1;
  return 0;
}

void registration_unlock_table(Server_Connection *conn, const VL_REGINFO *registration,
                               Registration_Table_Lock *lock)
{
  if (!lock->taken)
    return;
  SM_table_lock_delete(conn->sm_server, registration->reg_id);
  if (lock->previous_kind > 0)
    SM_table_lock_add(conn->sm_server, registration->reg_id, lock->previous_kind);
  lock->taken = 0;
}

} // extern "C"
