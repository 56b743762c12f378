// Locators attached to a table: attached, detached by name, and the
// table's locators listed by reading each one by its id.
#include "connection/record_list_block.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_locator_api.h"
#include "vlm_record_checks.h"

#include <cstdlib>
#include <memory>

using request_frame::client_memory;
using request_frame::invalid_pointer;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;

namespace
{

VL_ERROR_CODE table_ok(const char *table)
{
  return table == nullptr ? invalid_pointer : table_checks::table_name(table);
}

// Request 98: the ids of the table's locators in a new array (none for a
// count of 0 or less).
VL_ERROR_CODE locator_ids(VL_CONNECTION *handle, const char *table, int32_t **ids, int32_t *count)
{
  return run(
      handle, TableGetLocator,
      [&] {
        if (const VL_ERROR_CODE status = table_ok(table); status != 0)
          return status;
        return ids == nullptr || count == nullptr ? invalid_pointer : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) -> VL_ERROR_CODE {
        int32_t announced = 0;
        if (CH_read_long(channel, &announced) != 0)
          return network_error;
        *count = announced;
        if (announced <= 0)
          return 0;
        // A count no list block could hold is not taken on the worker's
        // word: the ids that follow leave the link out of step.
        if (!record_list::within_announced_bound(announced, sizeof(VL_LOCATORINFO))) {
          *count = 0;
          return network_error;
        }
        auto *read = static_cast<int32_t *>(std::calloc(announced, sizeof(int32_t)));
        if (read == nullptr)
          return client_memory;
        if (CH_read_fid_array(channel, read, announced) != 0) {
          std::free(read);
          return network_error;
        }
        *ids = read;
        return 0;
      });
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_table_add_locator_API(VL_CONNECTION *handle, const char *table,
                                       VL_LOCATORINFO *locator)
{
  return run(
      handle, TableAddLocator,
      [&] {
        if (const VL_ERROR_CODE status = table_ok(table); status != 0)
          return status;
        if (const VL_ERROR_CODE status = VLS_locator_info_ok(locator); status != 0)
          return status;
        return VLS_verify_locator(locator);
      },
      [&](CHANLSYS *channel) {
        return request_frame::all_sent(CH_write_string(channel, table) == 0 &&
                                       CH_write_locator(channel, locator) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_table_delete_locator_API(VL_CONNECTION *handle, const char *table,
                                          const char *locator_name)
{
  VL_LOCATORINFO found{};
  VLS_initialize_locatorinfo(&found);
  return run(
      handle, TableDeleteLocator,
      [&] {
        const VL_ERROR_CODE status = VL_locator_get_info(handle, locator_name, &found);
        VLS_locatorinfo_drop_properties(&found);
        if (status != 0)
          return status;
        return table_ok(table);
      },
      [&](CHANLSYS *channel) {
        return request_frame::all_sent(CH_write_string(channel, table) == 0 &&
                                       CH_write_long(channel, found.locator_id) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_table_get_locator_list_API(VL_CONNECTION *handle, const char *table,
                                            VL_LOCATORINFO ***locator_list, int32_t *num_locators)
{
  int32_t *ids = nullptr;
  int32_t count = 0;
  if (const VL_ERROR_CODE status = locator_ids(handle, table, &ids, &count); status != 0)
    return status;
  const std::unique_ptr<int32_t, decltype(&std::free)> held(ids, &std::free);
  if (locator_list == nullptr || num_locators == nullptr)
    return invalid_pointer;
  if (count <= 0) {
    *num_locators = 0;
    return 0;
  }
  VL_LOCATORINFO **list = record_list::allocate<VL_LOCATORINFO>(
      count, [](VL_LOCATORINFO *locator) { VLS_initialize_locatorinfo(locator); });
  if (list == nullptr)
    return client_memory;
  for (int32_t i = 0; i < count; ++i)
    if (const VL_ERROR_CODE status = VL_locator_get_info_by_id(handle, ids[i], list[i]);
        status != 0) {
      VL_locator_free_info_list(count, list);
      *num_locators = 0;
      return status;
    }
  *locator_list = list;
  *num_locators = count;
  return 0;
}

void VL_table_free_locator_list_API(int32_t count, VL_LOCATORINFO **locator_list)
{
  VL_locator_free_info_list(count, locator_list);
}

} // extern "C"
