// State, table and object lock rows and the deletes by connection id. The
// adds and deletes of single locks and the delete of all of a connection's
// locks keep their call in a held cursor.
#include "core/cache/cursor_cache.h"
#include "core/package_call.h"
#include "runtime/locks/lock_codes.h"
#include "runtime/locks/lock_rows.h"
#include "vlm_dblocks.h"

namespace
{

// Statement types the session trace records for the counted calls.
constexpr int32_t kTraceAdd = 9;
constexpr int32_t kTraceDelete = 8;
constexpr int32_t kNotCounted = 0;

constexpr const char *kVlmId[] = {":vlm_id"};
constexpr const char *kStateKey[] = {":vlm_id", ":state_id"};
constexpr const char *kTableKey[] = {":vlm_id", ":registration_id"};
constexpr const char *kObjectKey[] = {":vlm_id", ":object_id", ":object_type", ":application_id"};
constexpr const char *kAutolockAndType[] = {":autolock", ":lock_type"};
constexpr const char *kLockType[] = {":lock_type"};

constexpr DB_HELD_CALL kAddState = {
    DB_HELD_ADD_STATE_LOCK,
    "DECLARE state_lock  vlm.lock_util.state_lock_t; BEGIN /* Velmor plsql */ state_lock.vlm_id  "
    "   := :vlm_id; state_lock.state_id   := :state_id; state_lock.autolock   := :autolock; "
    "state_lock.lock_type  := :lock_type; vlm.lock_util.add_state_lock (state_lock);:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;",
    kStateKey,
    2,
    kAutolockAndType,
    2,
    kTraceAdd,
    "Error executing stored procedure vlm.lock_util.add_state_lock"};

constexpr DB_HELD_CALL kDeleteState = {
    DB_HELD_DELETE_STATE_LOCK,
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_state_lock (:vlm_id,:state_id,:autolock); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;",
    kStateKey,
    2,
    kAutolockAndType,
    1,
    kTraceDelete,
    "Error executing stored procedure vlm.lock_util.delete_state_lock"};

constexpr DB_HELD_CALL kAddTable = {
    DB_HELD_ADD_TABLE_LOCK,
    "DECLARE table_lock  vlm.lock_util.table_lock_t; BEGIN /* Velmor plsql */ table_lock.vlm_id  "
    "        := :vlm_id; table_lock.registration_id := :registration_id; table_lock.lock_type    "
    "   := :lock_type; vlm.lock_util.add_table_lock (table_lock);:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;",
    kTableKey,
    2,
    kLockType,
    1,
    kTraceAdd,
    "Error executing stored procedure vlm.lock_util.add_table_lock"};

constexpr DB_HELD_CALL kDeleteTable = {
    DB_HELD_DELETE_TABLE_LOCK,
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_table_lock (:vlm_id,:registration_id); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;",
    kTableKey,
    2,
    nullptr,
    0,
    kTraceDelete,
    "Error executing stored procedure vlm.lock_util.delete_table_lock"};

constexpr DB_HELD_CALL kDeleteAll = {
    DB_HELD_DELETE_ALL_LOCKS,
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_all_locks_by_vlm_id (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;",
    kVlmId,
    1,
    nullptr,
    0,
    kTraceAdd,
    "Error executing stored procedure vlm.lock_util.delete_all_locks_by_vlm_id"};

constexpr DB_HELD_CALL kAddObject = {
    DB_HELD_ADD_OBJECT_LOCK,
    "DECLARE object_lock  vlm.lock_util.object_lock_t; BEGIN /* Velmor plsql */ "
    "object_lock.vlm_id         := :vlm_id; object_lock.object_id      := :object_id; "
    "object_lock.object_type    := :object_type; object_lock.application_id := :application_id; "
    "object_lock.autolock       := :autolock; object_lock.lock_type      := :lock_type; "
    "vlm.lock_util.add_object_lock (object_lock);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION "
    "WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;",
    kObjectKey,
    4,
    kAutolockAndType,
    2,
    kNotCounted,
    "Error executing stored procedure vlm.lock_util.add_object_lock"};

constexpr DB_HELD_CALL kDeleteObject = {
    DB_HELD_DELETE_OBJECT_LOCK,
    "DECLARE object_lock  vlm.lock_util.object_lock_t; BEGIN /* Velmor plsql */ "
    "object_lock.vlm_id         := :vlm_id; object_lock.object_id      := :object_id; "
    "object_lock.object_type    := :object_type; object_lock.application_id := :application_id; "
    "object_lock.autolock       := :autolock; vlm.lock_util.delete_object_lock "
    "(object_lock);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;",
    kObjectKey,
    4,
    kAutolockAndType,
    1,
    kNotCounted,
    "Error executing stored procedure vlm.lock_util.delete_object_lock"};

constexpr const char *kDeleteStatesBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_state_locks_by_vlm_id (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kDeleteTablesBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_table_locks_by_vlm_id (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kDeleteObjectsBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_object_locks_by_vlm_id (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

} // namespace

int32_t db_lock_delete_user(DB_INSTANCE *instance, const char *block, const char *message,
                            int32_t vlm_id)
{
  const DB_PACKAGE_BIND inputs[] = {
      {":vlm_id", &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr}};
  return db_package_call(instance, block, inputs, 1, message);
}

extern "C" {

VL_ERROR_CODE DBS_state_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t state_id,
                                 int32_t lock_type)
{
  DbLockChars chars{};
  if (!db_state_lock_chars(lock_type, &chars))
    return -66;
  const int32_t key[] = {vlm_id, state_id};
  const char characters[] = {chars.autolock, chars.lock_type};
  return db_package_call_held(instance, kAddState, key, characters);
}

VL_ERROR_CODE DBS_state_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t state_id,
                                    int32_t automatic)
{
  const int32_t key[] = {vlm_id, state_id};
  const char autolock = db_autolock_char(automatic);
  return db_package_call_held(instance, kDeleteState, key, &autolock);
}

VL_ERROR_CODE DBS_state_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_lock_delete_user(
      instance, kDeleteStatesBlock,
      "Error executing stored procedure vlm.lock_util.delete_state_locks_by_vlm_id", vlm_id);
}

VL_ERROR_CODE DBS_table_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t registration_id,
                                 int32_t lock_type)
{
  DbLockChars chars{};
  if (!db_table_lock_chars(lock_type, &chars))
    return -66;
  const int32_t key[] = {vlm_id, registration_id};
  return db_package_call_held(instance, kAddTable, key, &chars.lock_type);
}

VL_ERROR_CODE DBS_table_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t registration_id)
{
  const int32_t key[] = {vlm_id, registration_id};
  return db_package_call_held(instance, kDeleteTable, key, nullptr);
}

VL_ERROR_CODE DBS_table_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_lock_delete_user(
      instance, kDeleteTablesBlock,
      "Error executing stored procedure vlm.lock_util.delete_table_locks_by_vlm_id", vlm_id);
}

VL_ERROR_CODE DBS_object_lock_add(DB_INSTANCE *instance, const object_lock_t *key,
                                  int16_t lock_type)
{
  DbLockChars chars{};
  if (!key || !db_object_lock_chars(lock_type, &chars))
    return -66;
  const int32_t values[] = {key->vlm_id, key->object_id, key->object_type, key->application_id};
  const char characters[] = {chars.autolock, chars.lock_type};
  return db_package_call_held(instance, kAddObject, values, characters);
}

VL_ERROR_CODE DBS_object_lock_delete(DB_INSTANCE *instance, const object_lock_t *key,
                                     int32_t automatic)
{
  if (!key)
    return -66;
  const int32_t values[] = {key->vlm_id, key->object_id, key->object_type, key->application_id};
  const char autolock = db_autolock_char(automatic);
  return db_package_call_held(instance, kDeleteObject, values, &autolock);
}

VL_ERROR_CODE DBS_object_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_lock_delete_user(
      instance, kDeleteObjectsBlock,
      "Error executing stored procedure vlm.lock_util.delete_object_locks_by_vlm_id", vlm_id);
}

VL_ERROR_CODE DBS_all_locks_delete_user(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_package_call_held(instance, kDeleteAll, &vlm_id, nullptr);
}

} // extern "C"
