// Layer lock rows: add, modify, delete and delete by connection, each a
// call of vlm.lock_util on a statement of its own.
#include <cstring>

#include "core/package_call.h"
#include "core/value_conversions.h"
#include "runtime/locks/lock_codes.h"
#include "runtime/locks/lock_rows.h"
#include "vlm_dblocks.h"

namespace
{

constexpr const char *kAddBlock =
    "DECLARE layer_lock  vlm.lock_util.layer_lock_t; BEGIN /* Velmor plsql */ layer_lock.vlm_id  "
    "   := :vlm_id; layer_lock.layer_id   := :layer_id; layer_lock.autolock   := :autolock; "
    "layer_lock.lock_type  := :lock_type; layer_lock.minx       := :minx; layer_lock.miny       "
    ":= :miny; layer_lock.maxx       := :maxx; layer_lock.maxy       := :maxy; "
    "vlm.lock_util.add_layer_lock (layer_lock);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION "
    "WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kModifyBlock =
    "DECLARE layer_lock  vlm.lock_util.layer_lock_t; BEGIN /* Velmor plsql */ layer_lock.vlm_id  "
    "   := :vlm_id; layer_lock.layer_id   := :layer_id; layer_lock.autolock   := :autolock; "
    "layer_lock.lock_type  := :lock_type; layer_lock.minx       := :minx; layer_lock.miny       "
    ":= :miny; layer_lock.maxx       := :maxx; layer_lock.maxy       := :maxy; "
    "vlm.lock_util.modify_layer_lock (layer_lock);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION "
    "WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_layer_lock (:vlm_id,:layer_id,:autolock); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";
constexpr const char *kDeleteUserBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_layer_locks_by_vlm_id (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

// VARNUM buffers of the envelope binds.
constexpr int32_t kEnvelopeBytes = 24;

// Writes a layer lock row through `block` (the add or the modify).
int32_t write_layer_lock(DB_INSTANCE *instance, const char *block, const char *message,
                         int32_t vlm_id, int32_t layer_id, int32_t lock_type,
                         const int64_t (&envelope)[4])
{
  DbLockChars chars{};
  if (!db_layer_lock_chars(lock_type, &chars))
    return -66;
  uint8_t varnums[4][kEnvelopeBytes] = {};
  int16_t indicator = chars.whole_layer ? -1 : 0;
  if (indicator == 0) {
    for (int32_t i = 0; i < 4; ++i)
      db_int64_to_varnumber(envelope[i], varnums[i]);
  }
  const DB_PACKAGE_BIND inputs[] = {
      {":vlm_id", &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr},
      {":layer_id", &layer_id, sizeof layer_id, SQLT_INT, nullptr, nullptr},
      {":autolock", &chars.autolock, 1, SQLT_CHR, nullptr, nullptr},
      {":lock_type", &chars.lock_type, 1, SQLT_CHR, nullptr, nullptr},
      {":minx", varnums[0], kEnvelopeBytes, SQLT_VNU, nullptr, &indicator},
      {":miny", varnums[1], kEnvelopeBytes, SQLT_VNU, nullptr, &indicator},
      {":maxx", varnums[2], kEnvelopeBytes, SQLT_VNU, nullptr, &indicator},
      {":maxy", varnums[3], kEnvelopeBytes, SQLT_VNU, nullptr, &indicator},
  };
  return db_package_call(instance, block, inputs, 8, message);
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_layer_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                 int32_t lock_type, int64_t minx, int64_t miny, int64_t maxx,
                                 int64_t maxy)
{
  return write_layer_lock(instance, kAddBlock,
                          "Error executing stored procedure vlm.lock_util.add_layer_lock", vlm_id,
                          layer_id, lock_type, {minx, miny, maxx, maxy});
}

VL_ERROR_CODE DBS_layer_lock_modify(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                    int32_t lock_type, int64_t minx, int64_t miny, int64_t maxx,
                                    int64_t maxy)
{
  return write_layer_lock(instance, kModifyBlock,
                          "Error executing stored procedure vlm.lock_util.modify_layer_lock",
                          vlm_id, layer_id, lock_type, {minx, miny, maxx, maxy});
}

VL_ERROR_CODE DBS_layer_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                    int32_t automatic)
{
  char autolock = db_autolock_char(automatic);
  const DB_PACKAGE_BIND inputs[] = {
      {":vlm_id", &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr},
      {":layer_id", &layer_id, sizeof layer_id, SQLT_INT, nullptr, nullptr},
      {":autolock", &autolock, 1, SQLT_CHR, nullptr, nullptr},
  };
  return db_package_call(instance, kDeleteBlock, inputs, 3,
                         "Error executing stored procedure vlm.lock_util.delete_layer_lock");
}

VL_ERROR_CODE DBS_layer_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_lock_delete_user(instance, kDeleteUserBlock,
                             "Error executing stored procedure "
                             "vlm.lock_util.delete_layer_locks_by_vlm_id",
                             vlm_id);
}

} // extern "C"
