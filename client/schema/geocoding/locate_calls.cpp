// Geocoding on a caller's stream (one address, or the rows of a table),
// a locator's refresh, and the locator manager's define and delete.
#include "schema/geocoding/location_ssa_call.h"
#include "schema/geocoding/locator_manager.h"
#include "vlm_geocoding_api.h"
#include "vlm_locator_api.h"
#include "vlm_record_checks.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"

#include <cstring>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr int32_t refresh_operation = 2;

// A plug-in call that is executed and whose stream is freed.
VL_ERROR_CODE call_once(VL_CONNECTION *connection, VL_LOCATORINFO *locator, int32_t code,
                        const location_ssa::Arguments &arguments)
{
  VL_STREAM *stream = nullptr;
  const VL_ERROR_CODE status =
      location_ssa::call_with(connection, locator, &stream, true, code, arguments);
  if (stream != nullptr)
    VL_stream_free(stream);
  return status;
}

} // namespace

namespace locator_manager
{

VL_ERROR_CODE call(VL_CONNECTION *connection, VL_LOCATORINFO *locator, int32_t operation)
{
  if (operation != define && operation != remove)
    return invalid_value;
  int32_t code = operation;
  char empty[] = "";
  return call_once(connection, locator, location_ssa::locator_manager,
                   {{VL_INT32_TYPE, &code}, {VL_STRING_TYPE, empty}});
}

} // namespace locator_manager

extern "C" {

VL_ERROR_CODE VL_stream_locate_single(VL_STREAM *stream, VL_LOCATORINFO *locator, int32_t arg_count,
                                      const int32_t *kinds, void **values)
{
  VL_CONNECTION *connection = nullptr;
  if (const VL_ERROR_CODE status = VL_stream_get_connection(stream, &connection); status != 0)
    return status;
  if (arg_count < 0 || static_cast<size_t>(arg_count) > location_ssa::most_pairs)
    return invalid_value;
  if (arg_count > 0 && (kinds == nullptr || values == nullptr))
    return invalid_pointer;
  location_ssa::Arguments arguments;
  for (int32_t i = 0; i < arg_count; ++i)
    arguments.emplace_back(kinds[i], values[i]);
  return location_ssa::call_with(connection, locator, &stream, true, location_ssa::single_locate,
                                 arguments);
}

VL_ERROR_CODE VL_stream_locate_table_API(VL_STREAM *stream, const char *table, const char *where,
                                         VL_LOCATORINFO *locator)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  VL_ERROR_CODE status = VLS_locator_info_ok(locator);
  if (status == 0)
    status = VLS_verify_locator(locator);
  if (status == 0 && table == nullptr)
    status = invalid_pointer;
  if (status == 0) {
    std::vector<char> table_text(table, table + std::strlen(table) + 1);
    std::vector<char> where_text(1, '\0');
    if (where != nullptr)
      where_text.assign(where, where + std::strlen(where) + 1);
    status = location_ssa::call_with(
        stream->connection, locator, &stream, true, location_ssa::locate_table,
        {{VL_STRING_TYPE, table_text.data()}, {VL_STRING_TYPE, where_text.data()}});
  }
  return VLS_stream_return(stream, status, 0);
}

VL_ERROR_CODE VL_locator_refresh(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *name)
{
  int32_t operation = refresh_operation;
  std::vector<char> text(1, '\0');
  if (name != nullptr)
    text.assign(name, name + std::strlen(name) + 1);
  return call_once(handle, locator, location_ssa::locator_manager,
                   {{VL_INT32_TYPE, &operation}, {VL_STRING_TYPE, text.data()}});
}

} // extern "C"
