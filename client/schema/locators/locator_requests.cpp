// Locator requests: a locator stored, altered and removed, read by name or
// id, and the locators matching a condition listed in one block.
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "schema/geocoding/locator_manager.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_locator_api.h"
#include "vlm_record_checks.h"
#include "vlm_xdr_record_lists.h"

#include <cstring>

using request_frame::invalid_pointer;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE no_such_locator = -275;
// Names this long and longer are never looked up.
constexpr size_t shortest_unknown_name = 65;

VL_ERROR_CODE record_ok(VL_LOCATORINFO *locator)
{
  if (const VL_ERROR_CODE status = VLS_locator_info_ok(locator); status != 0)
    return status;
  return VLS_verify_locator(locator);
}

// The record read aside; on success it replaces the caller's, whose tag
// and property blocks give way to the ones read.
VL_ERROR_CODE read_into(CHANLSYS *channel, VL_LOCATORINFO *locator)
{
  VL_LOCATORINFO received{};
  if (const VL_ERROR_CODE status = CH_read_locator(channel, &received); status != 0)
    return request_frame::list_read_failure(status);
  VLS_locatorinfo_drop_properties(locator);
  std::memcpy(received.tag, locator->tag, sizeof received.tag);
  *locator = received;
  return 0;
}

void make_live(VL_LOCATORINFO *locator)
{
  VLS_initialize_locatorinfo(locator);
}

// The list's tag again after its images were read; pairs are kept.
void stamp(VL_LOCATORINFO *locator)
{
  const int32_t pairs = locator->num_properties;
  VLS_initialize_locatorinfo(locator);
  locator->num_properties = pairs;
}

VL_ERROR_CODE read_list(CHANLSYS *channel, VL_LOCATORINFO ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return network_error;
  if (announced <= 0)
    return 0;
  if (channel->kind == CH_KIND_XDR && announced > XDR_MAX_RECORD_LIST)
    return network_error;
  return record_list::read_block(
      announced, make_live,
      [channel](VL_LOCATORINFO *records, int32_t *received) {
        return CH_read_locator_list(channel, records, received);
      },
      // A native list sends every image before any pair, so a list too
      // large to hold cannot be skipped record by record: the link breaks.
      [] { return network_error; }, stamp, VLS_locatorinfo_drop_properties, list, count);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_locator_create_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator)
{
  return run(
      handle, LocatorCreate,
      [&] {
        if (const VL_ERROR_CODE status = record_ok(locator); status != 0)
          return status;
        if (locator->type == 0)
          return VL_ERROR_CODE{0};
        return locator_manager::call(handle, locator, locator_manager::define);
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_locator(channel, locator)); },
      nothing);
}

VL_ERROR_CODE VL_locator_alter_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator)
{
  return run(
      handle, LocatorAlter, [&] { return record_ok(locator); },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_locator(channel, locator)); },
      nothing);
}

VL_ERROR_CODE VL_locator_delete_API(VL_CONNECTION *handle, const char *locator_name)
{
  VL_LOCATORINFO found{};
  VLS_initialize_locatorinfo(&found);
  const VL_ERROR_CODE status = run(
      handle, LocatorDelete, [&] { return VL_locator_get_info(handle, locator_name, &found); },
      [&](CHANLSYS *channel) {
        return request_frame::sent(CH_write_long(channel, found.locator_id));
      },
      [&](CHANLSYS *) {
        if (found.type != 0)
          locator_manager::call(handle, &found, locator_manager::remove);
        return VL_ERROR_CODE{0};
      });
  VLS_locatorinfo_drop_properties(&found);
  return status;
}

VL_ERROR_CODE VL_locator_get_info_API(VL_CONNECTION *handle, const char *locator_name,
                                      VL_LOCATORINFO *locator)
{
  return run(
      handle, LocatorGetInfo,
      [&] {
        if (locator_name == nullptr)
          return invalid_pointer;
        if (locator_name[std::strspn(locator_name, " ")] == '\0' ||
            strnlen(locator_name, shortest_unknown_name) >= shortest_unknown_name)
          return no_such_locator;
        return VLS_locator_info_ok(locator);
      },
      [&](CHANLSYS *channel) {
        return request_frame::sent(CH_write_string(channel, locator_name));
      },
      [&](CHANLSYS *channel) { return read_into(channel, locator); });
}

VL_ERROR_CODE VL_locator_get_info_by_id_API(VL_CONNECTION *handle, int32_t id,
                                            VL_LOCATORINFO *locator)
{
  return run(
      handle, LocatorGetInfoById, [&] { return VLS_locator_info_ok(locator); },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_long(channel, id)); },
      [&](CHANLSYS *channel) { return read_into(channel, locator); });
}

VL_ERROR_CODE VL_locator_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                           VL_LOCATORINFO ***locator_list, int32_t *count_addr)
{
  if (count_addr != nullptr)
    *count_addr = 0;
  return run(
      handle, LocatorGetInfoList,
      [&] {
        if (locator_list == nullptr || count_addr == nullptr)
          return invalid_pointer;
        *locator_list = nullptr;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return request_frame::sent(CH_write_dynamic_string(channel, where_clause));
      },
      [&](CHANLSYS *channel) { return read_list(channel, locator_list, count_addr); });
}

void VL_locator_free_info_list_API(int32_t count, VL_LOCATORINFO **locator_list)
{
  if (locator_list == nullptr || count < 1)
    return;
  for (int32_t i = 0; i < count; ++i)
    VLS_locatorinfo_drop_properties(locator_list[i]);
  record_list::release(locator_list, count);
}

} // extern "C"
