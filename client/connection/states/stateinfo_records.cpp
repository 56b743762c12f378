// State info records: constructor, copy, free and accessors.
#include "connection/states/state_lineage.h"
#include "vlm_state_api.h"
#include "vlm_system.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr char kLiveTag[4] = {'S', 't', 'A', '\0'};
constexpr char kFreedTag[4] = {'a', 'T', 's', '\0'};
constexpr VL_ERROR_CODE not_live = -173;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE client_memory = -13;

// The checks every accessor starts with: a connection in the process, a
// live record, an output.
VL_ERROR_CODE usable(const VL_STATEINFO *state, const void *output)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_state_info_ok(state); status != 0)
    return status;
  return output == nullptr ? invalid_pointer : 0;
}

VL_ERROR_CODE broken_down(uint32_t seconds, bool zero_is_none, struct tm *out)
{
  *out = {};
  if (!(zero_is_none && seconds == 0))
    VLS_localtime(static_cast<time_t>(seconds), out);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_state_info_ok(const VL_STATEINFO *state)
{
  return state != nullptr && std::memcmp(state->tag, kLiveTag, sizeof kLiveTag) == 0 ? 0 : not_live;
}

extern "C" VL_ERROR_CODE VLS_initialize_stateinfo(VL_STATEINFO *state)
{
  std::memcpy(state->tag, kLiveTag, sizeof kLiveTag);
  state->id = -1;
  return 0;
}

extern "C" VL_ERROR_CODE VL_stateinfo_create_API(VL_STATEINFO **state)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (state == nullptr)
    return invalid_pointer;
  auto *record = static_cast<VL_STATEINFO *>(std::calloc(1, sizeof(VL_STATEINFO)));
  if (record == nullptr)
    return -12;
  VLS_initialize_stateinfo(record);
  *state = record;
  return 0;
}

extern "C" void VL_stateinfo_free_API(VL_STATEINFO *state)
{
  // A record already freed is left alone, so no record is freed twice.
  if (VLS_state_info_ok(state) != 0)
    return;
  std::memcpy(state->tag, kFreedTag, sizeof kFreedTag);
  std::free(state->lineage);
  std::free(state);
}

extern "C" VL_ERROR_CODE VL_stateinfo_duplicate_API(const VL_STATEINFO *src_state,
                                                    VL_STATEINFO *tgt_state)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (VLS_state_info_ok(src_state) != 0 || VLS_state_info_ok(tgt_state) != 0)
    return not_live;
  if (src_state == tgt_state)
    return 0;
  unsigned char *copy = nullptr;
  if (src_state->lineage != nullptr && (copy = lineage::copy(src_state->lineage)) == nullptr)
    return client_memory;
  std::free(tgt_state->lineage);
  *tgt_state = *src_state;
  tgt_state->lineage = copy;
  return 0;
}

extern "C" void VL_stateinfo_free_lineage_API(int32_t count, int32_t *lineage)
{
  if (count >= 1)
    std::free(lineage);
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_id_API(const VL_STATEINFO *state, int32_t *id)
{
  const VL_ERROR_CODE status = usable(state, id);
  if (status == 0)
    *id = state->id;
  return status;
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_owner_API(const VL_STATEINFO *state, char *owner)
{
  const VL_ERROR_CODE status = usable(state, owner);
  if (status != 0)
    return status;
  const size_t length = strnlen(state->owner, sizeof state->owner - 1);
  std::memcpy(owner, state->owner, length);
  owner[length] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_creation_time_API(const VL_STATEINFO *state,
                                                            struct tm *created_time)
{
  const VL_ERROR_CODE status = usable(state, created_time);
  return status != 0 ? status : broken_down(state->creation_time, false, created_time);
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_closing_time_API(const VL_STATEINFO *state,
                                                           struct tm *closing_time)
{
  const VL_ERROR_CODE status = usable(state, closing_time);
  return status != 0 ? status : broken_down(state->closing_time, true, closing_time);
}

extern "C" VL_ERROR_CODE VL_stateinfo_is_open_API(const VL_STATEINFO *state)
{
  const VL_ERROR_CODE status = usable(state, state);
  if (status != 0)
    return status;
  return state->closing_time == 0 ? 1 : 0;
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_parent_API(const VL_STATEINFO *state, int32_t *parent_id)
{
  if (const VL_ERROR_CODE status = usable(state, parent_id); status != 0)
    return status;
  if (state->lineage_length <= 0)
    return lineage::empty;
  if (state->lineage == nullptr)
    return lineage::missing;
  const std::vector<int32_t> ids = lineage::decode(state->lineage, state->lineage_length);
  if (ids.empty())
    return lineage::empty;
  *parent_id = ids.back();
  return 0;
}

extern "C" VL_ERROR_CODE VL_stateinfo_get_lineage_API(const VL_STATEINFO *state, int32_t **lineage,
                                                      int32_t *count)
{
  VL_ERROR_CODE status = usable(state, lineage);
  if (status == 0 && count == nullptr)
    status = invalid_pointer;
  if (status == 0 && state->lineage == nullptr)
    status = lineage::missing;
  if (status != 0)
    return status;
  const std::vector<int32_t> ids = lineage::decode(state->lineage, state->lineage_length);
  int32_t *array = nullptr;
  if (!ids.empty()) {
    array = static_cast<int32_t *>(std::malloc(ids.size() * sizeof(int32_t)));
    if (array == nullptr)
      return client_memory;
    std::memcpy(array, ids.data(), ids.size() * sizeof(int32_t));
  }
  *lineage = array;
  *count = static_cast<int32_t>(ids.size());
  return 0;
}
