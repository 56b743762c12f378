// The registrations whose tables were modified in a list of states, marked
// in a bit set.
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbregistry.h"

namespace
{

constexpr int32_t kBatch = 48;
constexpr int32_t kNoMoreRows = 1403;

// Whether the text is decimal ids separated by commas, and nothing else.
bool is_id_list(const char *ids)
{
  bool digit_before = false;
  for (const char *c = ids; *c; ++c) {
    if (*c >= '0' && *c <= '9')
      digit_before = true;
    else if (*c == ',' && digit_before)
      digit_before = false;
    else
      return false;
  }
  return digit_before;
}

// Marks the fetched ids; -51 for an id the bit set cannot hold.
int32_t mark(VLS_Bitmap *modified, const int32_t *ids, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    if (ids[i] < 1 || ids[i] > VLS_Bitmap_MaxBits(modified))
      return -51;
    VLS_Bitmap_Set(modified, ids[i] - 1, 1);
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_state_list_get_modified_mvtables(DB_INSTANCE *instance, int32_t,
                                                             const char *state_ids,
                                                             VLS_Bitmap *modified)
{
  if (!instance || !state_ids || !modified || !is_id_list(state_ids))
    return -66;
  const std::string sql = std::string("SELECT DISTINCT registration_id FROM VLM.mvtables_modified "
                                      "WHERE state_id IN (") +
                          state_ids + ")";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  int32_t ids[kBatch] = {};
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda, 1, ids, sizeof ids[0], SQLT_INT, nullptr, nullptr,
                                        sizeof ids[0], nullptr);
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t taken = 0;
  status = db_sda_execute_and_fetch(&sda, kBatch);
  while (status == 0 || status == kNoMoreRows) {
    const int32_t processed = db_sda_get_rpc(&sda);
    if (int32_t marked = mark(modified, ids, processed - taken); marked != 0) {
      db_sda_free(&sda);
      return marked;
    }
    taken = processed;
    if (status == kNoMoreRows) {
      db_sda_free(&sda);
      return 0;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  if (status > 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
