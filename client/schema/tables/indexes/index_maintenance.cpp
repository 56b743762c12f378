// Rebuilding the indexes the system keeps for a registered table, and the
// DBMS's optimizer statistics of a table or an index.
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_registration_api.h"
#include "vlm_request.h"
#include "vlm_table_api.h"
#include "vlm_table_index_api.h"

#include <cstring>

using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::network_error;

namespace
{

constexpr VL_ERROR_CODE not_supported_by_release = -88;
constexpr VL_ERROR_CODE not_registered = -220;
constexpr VL_ERROR_CODE invalid_rebuild_mask = -374;
constexpr int32_t last_release_before_90 = 89999;
constexpr int32_t last_release_before_812 = 81199;
constexpr int32_t last_release_before_810 = 80999;

// Each rebuild bit and the registration flag it needs.
struct KindFlag {
  int32_t bit;
  int32_t flag;
};
constexpr KindFlag kind_flags[] = {{VL_REBUILD_RASTER_INDEXES, VL_REG_RASTER},
                                   {VL_REBUILD_LAYER_INDEXES, VL_REG_LAYER},
                                   {VL_REBUILD_MULTIVERSION_INDEXES, VL_REG_MULTIVERSION},
                                   {VL_REBUILD_XML_INDEXES, VL_REG_XML}};

// The mask sent for a registered table: 0x10 grows the kinds the table
// has; other kinds each need their flag.
VL_ERROR_CODE registered_mask(const VL_REGINFO &registration, int32_t *mask)
{
  if (*mask == VL_REBUILD_ALL_INDEXES) {
    for (const KindFlag &k : kind_flags)
      if ((registration.flags & k.flag) != 0)
        *mask |= k.bit;
    return 0;
  }
  for (const KindFlag &k : kind_flags)
    if ((*mask & k.bit) != 0 && (registration.flags & k.flag) == 0)
      return invalid_rebuild_mask;
  return 0;
}

// The mask and the registration of a rebuild, or the status that ends it.
VL_ERROR_CODE rebuild_plan(VL_CONNECTION *handle, const char *table, VL_REGINFO *registration,
                           int32_t *mask)
{
  const VL_ERROR_CODE found = VL_registration_get_info(handle, table, registration);
  if (found == 0)
    return registered_mask(*registration, mask);
  if (found != not_registered)
    return found;
  int32_t permissions = 0;
  if (const VL_ERROR_CODE status = VL_table_get_permissions(handle, table, &permissions);
      status != 0)
    return status;
  if (*mask != VL_REBUILD_ALL_INDEXES)
    return invalid_rebuild_mask;
  *mask = 0;
  return 0;
}

VL_ERROR_CODE send_rebuild(CHANLSYS *channel, const char *table, int32_t mask,
                           const VL_REGINFO *registration)
{
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, TableRebuildIndex); status != 0)
    return status;
  if (const VL_ERROR_CODE status = CH_write_string(channel, table); status != 0)
    return status;
  if (const VL_ERROR_CODE status = CH_write_long(channel, mask); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if ((mask != 0 && CH_write_registration(channel, registration) != 0) ||
      CH_read_long(channel, &status) != 0)
    return network_error;
  return status;
}

// The statistics options for the worker's release: the whole mask is
// narrowed to what older workers know.
int32_t stats_options(int32_t keyword, int32_t release)
{
  if (keyword != VL_STATS_WITHOUT_INDEX || release > last_release_before_90)
    return keyword;
  int32_t options = 0x76;
  if (release <= last_release_before_812)
    options |= 0x08;
  if (release <= last_release_before_810)
    options &= ~0x40;
  return options;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_rebuild_index_API(VL_CONNECTION *handle, const char *table,
                                                    int32_t index_mask)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = 0;
  if (table == nullptr)
    status = invalid_pointer;
  else if (table[0] == '\0' || std::strlen(table) > VL_TABLE_NAME_RULE_MAX)
    status = invalid_value;
  else if (handle->release.release <= last_release_before_90)
    status = not_supported_by_release;
  else if ((index_mask & 0x1f) == 0)
    status = invalid_rebuild_mask;
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  VL_REGINFO *registration = nullptr;
  if ((status = VL_reginfo_create(&registration)) != 0)
    return VLS_connection_return(handle, status, 1);
  int32_t mask = index_mask;
  status = rebuild_plan(handle, table, registration, &mask);
  if (status == 0) {
    VLS_clear_connection_error(handle);
    status = send_rebuild(handle->channel, table, mask, registration);
  }
  VL_reginfo_free(registration);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_table_update_dbms_stats_API(VL_CONNECTION *handle, const char *table,
                                                        const char *index, const char *mode,
                                                        int32_t keyword)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = 0;
  const bool no_index = index == nullptr || index[0] == '\0';
  if (table == nullptr)
    status = invalid_pointer;
  else if ((keyword < 0 || (keyword & VL_STATS_WITHOUT_INDEX) == 0) && no_index)
    status = invalid_value;
  if (status == 0) {
    int16_t columns = 0;
    VL_COLUMN_DEF *described = nullptr;
    if (VL_table_describe(handle, table, &columns, &described) == table_checks::table_not_found)
      status = table_checks::table_not_found;
    VL_table_free_descriptions(described);
    VLS_clear_connection_error(handle);
  }
  if (status == 0)
    status = table_checks::table_name(table);
  if (status == 0)
    status = VLS_srvr_command(handle->channel, TableUpdateDbmsStats);
  if (status == 0) {
    CHANLSYS *channel = handle->channel;
    if (CH_write_string(channel, table) != 0 ||
        CH_write_dynamic_string(channel, index != nullptr ? index : "") != 0 ||
        CH_write_dynamic_string(channel, mode != nullptr ? mode : "") != 0 ||
        CH_write_long(channel, stats_options(keyword, handle->release.release)) != 0 ||
        CH_read_long(channel, &status) != 0)
      status = network_error;
  }
  return VLS_connection_return(handle, status, 1);
}
