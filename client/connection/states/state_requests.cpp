// State requests on ids: open, close, delete, lock, unlock, compress,
// delete a range, trim the tree.
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_state_api.h"

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE base_state = -396;
constexpr VL_ERROR_CODE invalid_state = -181;
constexpr VL_ERROR_CODE same_states = -185;

// A state that may not be the base state.
VL_ERROR_CODE not_base(int32_t state_id)
{
  if (state_id == VL_BASE_STATE_ID)
    return base_state;
  return state_id < 0 ? invalid_state : 0;
}

// A request on one state that is not the base state; `more` is sent after
// the id when it is not negative.
VL_ERROR_CODE one_state(VL_CONNECTION *handle, CH_COMMAND_CODE code, int32_t state_id,
                        int32_t more = -1)
{
  return run(
      handle, code, [&] { return not_base(state_id); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, state_id) == 0 &&
                        (more < 0 || CH_write_long(channel, more) == 0));
      },
      nothing);
}

VL_ERROR_CODE two_states(VL_CONNECTION *handle, CH_COMMAND_CODE code, int32_t low, int32_t high,
                         VL_ERROR_CODE checked)
{
  return run(
      handle, code, [&] { return checked; },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, low) == 0 && CH_write_long(channel, high) == 0);
      },
      nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_state_open_API(VL_CONNECTION *handle, int32_t state_id)
{
  return one_state(handle, StateOpen, state_id);
}

extern "C" VL_ERROR_CODE VL_state_close_API(VL_CONNECTION *handle, int32_t state_id)
{
  return one_state(handle, StateClose, state_id);
}

extern "C" VL_ERROR_CODE VL_state_delete_API(VL_CONNECTION *handle, int32_t state_id)
{
  return one_state(handle, StateDelete, state_id);
}

extern "C" VL_ERROR_CODE VL_state_lock_API(VL_CONNECTION *handle, int32_t state_id)
{
  return one_state(handle, StateLock, state_id, VL_STATE_SHARED_LOCK);
}

extern "C" VL_ERROR_CODE VL_state_free_lock_API(VL_CONNECTION *handle, int32_t state_id)
{
  return one_state(handle, StateUnlock, state_id);
}

extern "C" VL_ERROR_CODE VL_state_compress_tree_API(VL_CONNECTION *handle)
{
  return run(
      handle, StateCompressTree, request_frame::no_checks,
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; }, nothing);
}

extern "C" VL_ERROR_CODE VL_state_delete_range_API(VL_CONNECTION *handle, int32_t low_state_id,
                                                   int32_t high_state_id)
{
  VL_ERROR_CODE checked = not_base(low_state_id);
  if (checked == 0)
    checked = not_base(high_state_id);
  if (checked == 0 && low_state_id > high_state_id)
    checked = invalid_state;
  return two_states(handle, StateDeleteLayer, low_state_id, high_state_id, checked);
}

extern "C" VL_ERROR_CODE VL_state_trim_tree_API(VL_CONNECTION *handle, int32_t low_state_id,
                                                int32_t high_state_id)
{
  VL_ERROR_CODE checked = low_state_id < 0 ? invalid_state : not_base(high_state_id);
  if (checked == 0 && low_state_id == high_state_id)
    checked = same_states;
  return two_states(handle, StateTrimTree, low_state_id, high_state_id, checked);
}
