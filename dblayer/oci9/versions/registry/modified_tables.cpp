// The registrations whose tables a state, a list of states or a subquery
// of states modified, marked in a bit set (bit r-1 for registration r).
// Lists of up to 30 ids run through one statement the connection keeps
// prepared, padded with -1; longer lists and subqueries get a statement of
// their own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/registry/state_list_text.h"
#include "vlm_dbregistry.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kHeldIds = 30;
constexpr int32_t kBatch = 100;
constexpr int32_t kNoMoreRows = 1403;
constexpr const char *kBase = "SELECT registration_id FROM VLM.mvtables_modified WHERE state_id";

// The held statement's bind values and define batch.
struct HeldList {
  int32_t ids[kHeldIds];
  int32_t registrations[kBatch];
};

// Sets the bit of every registration id above 0 the bit set can hold.
void mark(VLS_Bitmap *modified, const int32_t *ids, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    if (ids[i] > 0 && ids[i] <= VLS_Bitmap_MaxBits(modified))
      VLS_Bitmap_Set(modified, ids[i] - 1, 1);
  }
}

// Executes and fetches the statement, `kBatch` rows at a time into
// `batch`, marking every row: 0, or the failing Oracle code.
int32_t fetch_marks(DB_SDA *sda, int32_t *batch, VLS_Bitmap *modified)
{
  int32_t taken = 0;
  int32_t status = db_sda_execute_and_fetch(sda, kBatch);
  while (status == 0 || status == kNoMoreRows) {
    const int32_t processed = db_sda_get_rpc(sda);
    mark(modified, batch, processed - taken);
    taken = processed;
    if (status == kNoMoreRows)
      return 0;
    status = db_sda_fetch(sda, kBatch);
  }
  return status;
}

int32_t by_subquery(DB_INSTANCE *instance, const char *subquery, VLS_Bitmap *modified)
{
  if (!db_state_list_is_subquery(subquery))
    return -66;
  const std::string sql = std::string(kBase) + " IN (" + subquery + ")";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t batch[kBatch] = {};
  int32_t status = db_sda_define_array_by_pos(&sda, 1, batch, sizeof batch[0], SQLT_INT, nullptr,
                                              nullptr, sizeof batch[0], nullptr);
  if (status == 0)
    status = fetch_marks(&sda, batch, modified);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t by_held_list(DB_INSTANCE *instance, const std::vector<int32_t> &ids, VLS_Bitmap *modified)
{
  std::string sql = std::string(kBase) + " IN (";
  for (int32_t i = 0; i < kHeldIds; ++i)
    sql += ":s" + std::to_string(i) + (i + 1 < kHeldIds ? "," : ")");
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_MODIFIED_REGISTRATIONS];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, sql.c_str(), kHeldIds, 1,
                                           sizeof(HeldList), &prepared);
      status != 0) {
    VLS_print_vlmerr(instance->log, 1,
                     "DB_state_list_get_modified_mvtables Error preparing sql statment: %s\n\n",
                     sql.c_str());
    return -51;
  }
  auto *held = static_cast<HeldList *>(slot->buffer);
  if (prepared) {
    int32_t status = 0;
    for (int32_t i = 0; i < kHeldIds && status == 0; ++i) {
      status = db_sda_bind_by_pos(&slot->statement, i + 1, &held->ids[i], sizeof(int32_t), SQLT_INT,
                                  nullptr, nullptr);
    }
    if (status == 0) {
      status = db_sda_define_array_by_pos(&slot->statement, 1, held->registrations, sizeof(int32_t),
                                          SQLT_INT, nullptr, nullptr, sizeof(int32_t), nullptr);
    }
    if (status != 0)
      return db_held_cursor_fail(instance, slot);
  }
  for (int32_t i = 0; i < kHeldIds; ++i)
    held->ids[i] = i < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(i)] : -1;
  if (fetch_marks(&slot->statement, held->registrations, modified) != 0) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    return -51;
  }
  db_cache_check_max_cursors(instance, &slot);
  return 0;
}

int32_t by_long_list(DB_INSTANCE *instance, const std::vector<int32_t> &ids, VLS_Bitmap *modified)
{
  const auto count = static_cast<int32_t>(ids.size());
  std::string sql = std::string(kBase) + " IN (";
  for (int32_t i = 1; i <= count; ++i)
    sql += ":s" + std::to_string(i) + (i < count ? "," : ")");
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = count;
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 1,
                     "DB_state_list_get_modified_mvtables Error preparing sql statment: %s\n\n",
                     sql.c_str());
    db_sda_free(&sda);
    return -51;
  }
  std::vector<int32_t> values = ids;
  int32_t batch[kBatch] = {};
  for (int32_t i = 0; i < count && status == 0; ++i) {
    status = db_sda_bind_by_pos(&sda, i + 1, &values[static_cast<size_t>(i)], sizeof(int32_t),
                                SQLT_INT, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_array_by_pos(&sda, 1, batch, sizeof batch[0], SQLT_INT, nullptr, nullptr,
                                        sizeof batch[0], nullptr);
  }
  if (status == 0)
    status = fetch_marks(&sda, batch, modified);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_state_list_get_modified_mvtables(DB_INSTANCE *instance, int32_t,
                                                  const char *state_ids, VLS_Bitmap *modified)
{
  if (!state_ids)
    return -1;
  if (!instance || !modified)
    return -65;
  DB_instance_clear_xerr(instance);
  if (std::strstr(state_ids, "SELECT"))
    return by_subquery(instance, state_ids, modified);
  std::vector<int32_t> ids;
  if (!db_state_list_ids(state_ids, &ids))
    return -66;
  return ids.size() <= static_cast<size_t>(kHeldIds) ? by_held_list(instance, ids, modified)
                                                     : by_long_list(instance, ids, modified);
}

VL_ERROR_CODE DB_state_get_modified_mvtables(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                             VLS_Bitmap *modified)
{
  if (!state)
    return -65;
  const std::string id = std::to_string(state->id);
  return DB_state_list_get_modified_mvtables(instance, state->id, id.c_str(), modified);
}

VL_ERROR_CODE DB_state_list_unflag_modified_mvtables(DB_INSTANCE *, const char *, const char *)
{
  return 0;
}

VL_ERROR_CODE DB_state_unflag_modified_mvtables(DB_INSTANCE *, const VL_STATEINFO *)
{
  return 0;
}

} // extern "C"
