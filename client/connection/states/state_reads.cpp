// State requests that answer states: merge, create, new edit state, the
// state by id with or without its lineage, and lists of states.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_state_api.h"

#include <cstdlib>
#include <cstring>

using request_frame::all_sent;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE invalid_state = -181;
constexpr VL_ERROR_CODE same_states = -185;
// Workers above this release know request 254 and complemented ids.
constexpr int32_t before_new_edit = 90000;

// Reads a state into a live record. The record's lineage is replaced only
// when the read succeeds; after a failure it keeps the one it had and
// stays live, so it can still be freed.
VL_ERROR_CODE read_state(CHANLSYS *channel, VL_STATEINFO *state)
{
  unsigned char *kept = state->lineage;
  state->lineage = nullptr;
  const VL_ERROR_CODE status = CH_read_state(channel, state);
  std::memcpy(state->tag, "StA", 4);
  if (status != 0) {
    std::free(state->lineage);
    state->lineage = kept;
    return request_frame::network_error;
  }
  std::free(kept);
  return 0;
}

// Create and new edit: a child of parent_state_id from `state`.
VL_ERROR_CODE make_state(VL_CONNECTION *handle, CH_COMMAND_CODE code, const VL_STATEINFO *state,
                         int32_t parent_state_id, VL_STATEINFO *result_state)
{
  return run(
      handle, code,
      [&] {
        if (const VL_ERROR_CODE status = VLS_state_info_ok(state); status != 0)
          return status;
        if (parent_state_id < 0)
          return invalid_state;
        if (const VL_ERROR_CODE status = VLS_state_info_ok(result_state); status != 0)
          return status;
        return code == StateNewEdit && handle->release.release <= before_new_edit
                   ? VL_ERROR_CODE{-88}
                   : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, parent_state_id) == 0 &&
                        CH_write_state(channel, state) == 0);
      },
      [&](CHANLSYS *channel) { return read_state(channel, result_state); });
}

// The state by id, with its lineage (`full`) or without.
VL_ERROR_CODE get_state(VL_CONNECTION *handle, int32_t state_id, bool full, VL_STATEINFO *state)
{
  return run(
      handle, StateGet,
      [&] {
        if (const VL_ERROR_CODE status = VLS_state_info_ok(state); status != 0)
          return status;
        return state_id < 0 ? invalid_state : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        const bool complement = !full && handle->release.release > before_new_edit;
        return request_frame::sent(CH_write_long(channel, complement ? ~state_id : state_id));
      },
      [&](CHANLSYS *channel) { return read_state(channel, state); });
}

} // namespace

extern "C" VL_ERROR_CODE VL_state_merge_API(VL_CONNECTION *handle, int32_t parent_state_id,
                                            int32_t changes_state_id, VL_STATEINFO *merged_state)
{
  return run(
      handle, StateMerge,
      [&] {
        if (parent_state_id < 0 || changes_state_id < 0)
          return invalid_state;
        if (parent_state_id == changes_state_id)
          return same_states;
        return VLS_state_info_ok(merged_state);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, parent_state_id) == 0 &&
                        CH_write_long(channel, changes_state_id) == 0);
      },
      [&](CHANLSYS *channel) { return read_state(channel, merged_state); });
}

extern "C" VL_ERROR_CODE VL_state_create_API(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                             int32_t parent_state_id, VL_STATEINFO *result_state)
{
  return make_state(handle, StateCreate, state, parent_state_id, result_state);
}

extern "C" VL_ERROR_CODE VL_state_new_edit_API(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                               int32_t parent_state_id, VL_STATEINFO *result_state)
{
  return make_state(handle, StateNewEdit, state, parent_state_id, result_state);
}

extern "C" VL_ERROR_CODE VL_state_get_info_API(VL_CONNECTION *handle, int32_t state_id,
                                               VL_STATEINFO *state)
{
  return get_state(handle, state_id, true, state);
}

extern "C" VL_ERROR_CODE VL_state_get_base_info_API(VL_CONNECTION *handle, int32_t state_id,
                                                    VL_STATEINFO *state)
{
  return get_state(handle, state_id, false, state);
}

extern "C" VL_ERROR_CODE VL_state_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                                    VL_STATEINFO ***state_list, int32_t *count)
{
  return run(
      handle, StateGetList,
      [&] {
        return state_list == nullptr || count == nullptr ? request_frame::invalid_pointer
                                                         : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return request_frame::sent(
            CH_write_dynamic_string(channel, where_clause != nullptr ? where_clause : ""));
      },
      [&](CHANLSYS *channel) {
        return record_list::read_announced(
            channel, VLS_initialize_stateinfo,
            [channel](VL_STATEINFO *records, int32_t *received) {
              return CH_read_state_list(channel, records, received);
            },
            [channel](int32_t announced) { return list_drain::states(channel, announced); },
            [](VL_STATEINFO *record) { std::memcpy(record->tag, "StA", 4); },
            [](VL_STATEINFO *record) {
              std::free(record->lineage);
              record->lineage = nullptr;
            },
            state_list, count);
      });
}

extern "C" void VL_state_free_info_list_API(int32_t count, VL_STATEINFO **state_list)
{
  if (state_list == nullptr || count <= 0)
    return;
  for (int32_t i = 0; i < count; ++i)
    if (VLS_state_info_ok(state_list[i]) == 0) {
      std::free(state_list[i]->lineage);
      state_list[i]->lineage = nullptr;
    }
  record_list::release(state_list, count);
}
