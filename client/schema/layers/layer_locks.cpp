// Layer and area locks that the worker keeps for the connection: taking,
// changing and freeing them, freeing them all, and the list on a layer.
#include "connection/list_drain.h"
#include "connection/request_frame.h"
#include "schema/layers/layer_names.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"
#include "vlm_wire.h"

#include <cstdlib>

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE invalid_lock_mode = -34;
// The envelope a lock change sends when it names no area.
constexpr double kNoAreaMinimum = 9223372036854775808.0; // 2^63
constexpr VL_ENVELOPE kNoArea = {kNoAreaMinimum, kNoAreaMinimum, 0.0, 0.0};
// More locks than one layer can hold for its users: the count is refused.
constexpr int32_t largest_lock_list = 1 << 20;

VL_ERROR_CODE mode_ok(int32_t lock_mode)
{
  return lock_mode == VL_WRITE_LOCK || lock_mode == VL_READ_LOCK ? 0 : invalid_lock_mode;
}

VL_ERROR_CODE area_sent(CHANLSYS *channel, const char *table, const char *column, int32_t lock_mode,
                        const VL_ENVELOPE &area)
{
  return all_sent(
      layer_names::sent(channel, table, column) == 0 && CH_write_long(channel, lock_mode) == 0 &&
      CH_write_lfloat(channel, area.minx) == 0 && CH_write_lfloat(channel, area.miny) == 0 &&
      CH_write_lfloat(channel, area.maxx) == 0 && CH_write_lfloat(channel, area.maxy) == 0);
}

// One lock of a list that cannot be held, as its native image.
VL_ERROR_CODE drop_lock(CHANLSYS *channel, VL_LAYER_LOCKS *)
{
  unsigned char image[VLS_LAYER_LOCKS_IMAGE_SIZE];
  return CH_read_block(channel, image, sizeof image);
}

// The lock list after request 73's status: the count, then the list in its
// own form. A list that cannot be held is read and dropped (-13).
VL_ERROR_CODE read_locks(CHANLSYS *channel, int32_t *num_locks, VL_LAYER_LOCKS **locks)
{
  *num_locks = 0;
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0 || announced > largest_lock_list)
    return network_error;
  if (announced <= 0) {
    *locks = nullptr;
    return 0;
  }
  auto *list = static_cast<VL_LAYER_LOCKS *>(
      std::calloc(static_cast<size_t>(announced), sizeof(VL_LAYER_LOCKS)));
  if (list == nullptr) {
    const VL_ERROR_CODE drained = list_drain::plain<VL_LAYER_LOCKS>(channel, announced, drop_lock);
    return drained != 0 ? drained : client_memory;
  }
  int32_t received = announced;
  if (CH_read_vl_layer_locks_list(channel, list, &received) != 0 || received != announced) {
    std::free(list);
    return network_error;
  }
  *locks = list;
  *num_locks = received;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layer_lock_API(VL_CONNECTION *handle, const char *table, const char *column,
                                int32_t lock_mode)
{
  return run(
      handle, LockFeatureType,
      [&] {
        const VL_ERROR_CODE status = layer_names::checked(table, column);
        return status != 0 ? status : mode_ok(lock_mode);
      },
      [&](CHANLSYS *channel) {
        return all_sent(layer_names::sent(channel, table, column) == 0 &&
                        CH_write_long(channel, lock_mode) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_layer_lock_area_API(VL_CONNECTION *handle, const char *table, const char *column,
                                     int32_t lock_mode, const VL_ENVELOPE *area)
{
  return run(
      handle, LockFeatureTypeArea,
      [&] {
        if (const VL_ERROR_CODE status = layer_names::checked(table, column); status != 0)
          return status;
        if (area == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = mode_ok(lock_mode); status != 0)
          return status;
        return VLS_validate_vl_envelope(area);
      },
      [&](CHANLSYS *channel) { return area_sent(channel, table, column, lock_mode, *area); },
      nothing);
}

VL_ERROR_CODE VL_layer_modify_lock_API(VL_CONNECTION *handle, const char *table, const char *column,
                                       int32_t lock_mode, const VL_ENVELOPE *area)
{
  return run(
      handle, ModifyAreaLock,
      [&] {
        const VL_ERROR_CODE status = layer_names::checked(table, column);
        return status != 0 ? status : mode_ok(lock_mode);
      },
      [&](CHANLSYS *channel) {
        return area_sent(channel, table, column, lock_mode, area != nullptr ? *area : kNoArea);
      },
      nothing);
}

VL_ERROR_CODE VL_layer_free_lock_API(VL_CONNECTION *handle, const char *table, const char *column)
{
  return run(
      handle, FreeLock, [&] { return layer_names::checked(table, column); },
      [&](CHANLSYS *channel) { return layer_names::sent(channel, table, column); }, nothing);
}

// A 3.0 worker answers request 13 with nothing.
VL_ERROR_CODE VL_connection_free_all_locks_API(VL_CONNECTION *handle)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, FreeAllLocks);
  if (status == 0 && CH_check_vlm30_protocol(channel) == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}

VL_ERROR_CODE VL_layer_get_locks_API(VL_CONNECTION *handle, const char *table, const char *column,
                                     int32_t *num_locks, VL_LAYER_LOCKS **locks)
{
  return run(
      handle, GetLayerLocks,
      [&] {
        if (const VL_ERROR_CODE status = layer_names::checked(table, column); status != 0)
          return status;
        return num_locks == nullptr || locks == nullptr ? invalid_pointer : 0;
      },
      [&](CHANLSYS *channel) { return layer_names::sent(channel, table, column); },
      [&](CHANLSYS *channel) { return read_locks(channel, num_locks, locks); });
}

void VL_layer_free_locks_API(VL_LAYER_LOCKS *locks)
{
  std::free(locks);
}

} // extern "C"
