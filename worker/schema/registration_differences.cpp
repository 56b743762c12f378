// The registrations whose tables differ between two states: the tables
// modified in the states after the point where the two lineages part, on
// either side, and in the two states themselves.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "schema/registration_lists.h"
#include "schema/schema_errors.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbregistry.h"
#include "vlm_lock_types.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kIdsPerQuery = 48;
constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kStateInUse = -191;
constexpr VL_ERROR_CODE kNoAccess = -25;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNotImplemented = -83;

// A shared automatic lock on a state, released when it goes out of scope
// unless released before.
class AutomaticStateLock
{
public:
  AutomaticStateLock(SM_SERVER *server, int32_t state_id) : server_(server), state_id_(state_id)
  {
    status_ = SM_state_lock_add(server, state_id, VL_STATE_SHARED_AUTOLOCK);
    if (status_ == kLockConflict)
      status_ = kStateInUse;
  }
  ~AutomaticStateLock()
  {
    release();
  }
  AutomaticStateLock(const AutomaticStateLock &) = delete;
  AutomaticStateLock &operator=(const AutomaticStateLock &) = delete;
  VL_ERROR_CODE status() const
  {
    return status_;
  }
  void release()
  {
    if (status_ == 0 && !released_)
      SM_state_lock_delete(server_, state_id_, 1, 0);
    released_ = true;
  }

private:
  SM_SERVER *server_;
  int32_t state_id_;
  VL_ERROR_CODE status_;
  bool released_ = false;
};

// A state read with its lineage, which goes with it.
struct ReadState {
  VL_STATEINFO state{};
  std::vector<int32_t> lineage;
  ~ReadState()
  {
    std::free(state.lineage);
  }
};

// The state and the ids of its lineage, if the caller may use it.
VL_ERROR_CODE read_state(Server_Connection *conn, int32_t state_id, ReadState *read)
{
  if (VL_ERROR_CODE status = state_get(conn, state_id, 1, &read->state); status != 0)
    return status;
  if (!state_user_has_access(conn, &read->state, SV_STATE_READ))
    return kNoAccess;
  if (!read->state.lineage)
    return 0;
  int32_t bytes = 0;
  const unsigned char *at = VLS_decode_varLONG(read->state.lineage, &bytes);
  const unsigned char *end = at + bytes;
  while (at < end && static_cast<int32_t>(read->lineage.size()) < read->state.lineage_length) {
    int32_t id = 0;
    at = VLS_decode_varLONG(at, &id);
    read->lineage.push_back(id);
  }
  return 0;
}

// State ids gathered into texts of at most 48, each text's tables marked.
class ModifiedTables
{
public:
  ModifiedTables(Server_Connection *conn, VLS_Bitmap *marked) : conn_(conn), marked_(marked) {}
  VL_ERROR_CODE add(int32_t state_id)
  {
    if (count_ == 0)
      first_ = state_id;
    ids_ += (count_ ? "," : "") + std::to_string(state_id);
    return ++count_ == kIdsPerQuery ? flush() : 0;
  }
  VL_ERROR_CODE flush()
  {
    if (count_ == 0)
      return 0;
    const VL_ERROR_CODE status =
        DB_state_list_get_modified_mvtables(conn_->dbms, first_, ids_.c_str(), marked_);
    if (status != 0)
      schema_copy_dbms_error(conn_);
    ids_.clear();
    count_ = 0;
    return status;
  }

private:
  Server_Connection *conn_;
  VLS_Bitmap *marked_;
  std::string ids_;
  int32_t count_ = 0;
  int32_t first_ = 0;
};

struct BitmapOwner {
  VLS_Bitmap *bitmap;
  ~BitmapOwner()
  {
    if (bitmap)
      VLS_Bitmap_Destroy(bitmap);
  }
};

// Walks the two lineages side by side and marks the tables of every state
// past the point where they part; each lock goes once its state is added.
VL_ERROR_CODE mark_differences(Server_Connection *conn, const ReadState &one, const ReadState &two,
                               AutomaticStateLock &lock_one, AutomaticStateLock &lock_two,
                               VLS_Bitmap *marked)
{
  ModifiedTables tables(conn, marked);
  const int32_t first = one.state.id, second = two.state.id;
  const size_t length_one = one.lineage.size(), length_two = two.lineage.size();
  bool second_is_ancestor = false, first_is_ancestor = false;
  for (size_t i = 0; i < length_one || i < length_two; ++i) {
    const int32_t a = i < length_one ? one.lineage[i] : first;
    const int32_t b = i < length_two ? two.lineage[i] : second;
    if (i < length_one && a == second)
      second_is_ancestor = true;
    if (i < length_two && b == first)
      first_is_ancestor = true;
    if (a == b)
      continue;
    if (i < length_one)
      if (VL_ERROR_CODE status = tables.add(a); status != 0)
        return status;
    if (i < length_two)
      if (VL_ERROR_CODE status = tables.add(b); status != 0)
        return status;
  }
  if (!first_is_ancestor)
    if (VL_ERROR_CODE status = tables.add(first); status != 0)
      return status;
  lock_one.release();
  if (!second_is_ancestor)
    if (VL_ERROR_CODE status = tables.add(second); status != 0)
      return status;
  lock_two.release();
  return tables.flush();
}

} // namespace

extern "C" VL_ERROR_CODE registration_get_difference_list(Registration_Cache *cache,
                                                          int32_t first_state, int32_t second_state,
                                                          VL_REGINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  Server_Connection *conn = cache->conn;
  AutomaticStateLock lock_one(conn->sm_server, first_state);
  if (lock_one.status() != 0)
    return lock_one.status();
  AutomaticStateLock lock_two(conn->sm_server, second_state);
  if (lock_two.status() != 0)
    return lock_two.status();
  ReadState one, two;
  if (VL_ERROR_CODE status = read_state(conn, first_state, &one); status != 0)
    return status;
  if (VL_ERROR_CODE status = read_state(conn, second_state, &two); status != 0)
    return status;
  if (one.state.lineage_name == two.state.lineage_name) {
    const int32_t lower = std::min(first_state, second_state);
    const int32_t higher = std::max(first_state, second_state);
    const VL_ERROR_CODE status = registration_get_modified_list(
        cache, lower + 1, higher + 1, one.state.lineage_name, 0, list, count);
    if (status != kNotImplemented)
      return status;
  }
  const int32_t highest_id =
      static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_MAX_REGISTRATION_ID));
  BitmapOwner marked{VLS_Bitmap_Create(std::max(highest_id, 1), 0)};
  if (!marked.bitmap)
    return kNoMemory;
  if (VL_ERROR_CODE status = mark_differences(conn, one, two, lock_one, lock_two, marked.bitmap);
      status != 0) {
    return status;
  }
  return registration_get_list(cache, marked.bitmap, 0, list, count);
}
