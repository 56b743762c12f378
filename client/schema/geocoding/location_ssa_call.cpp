// The plug-in call every geocoding operation goes through.
#include "schema/geocoding/location_ssa_call.h"

#include "vlm_connection_api.h"
#include "vlm_locator_api.h"
#include "vlm_query_api.h"
#include "vlm_record_checks.h"
#include "vlm_request.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

#include <cstdio>
#include <cstring>

namespace location_ssa
{

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr char plugin_name[] = "geocodeext";

// The stream's error as the connection's, under -271; the context keeps
// the plug-in's own message when the stream gave none.
void keep_stream_error(VL_CONNECTION *connection, VL_STREAM *stream)
{
  VL_ERROR error{};
  if (stream != nullptr)
    VL_stream_get_ext_error(stream, &error);
  error.vlm_error = cannot_validate;
  if (error.err_msg2[0] == '\0')
    std::memcpy(error.err_msg2, error.err_msg1, sizeof error.err_msg1);
  error.err_msg2[sizeof error.err_msg2 - 1] = '\0';
  connection->error = error;
}

} // namespace

VL_ERROR_CODE property_string(const VL_LOCATORINFO &locator, std::string *text)
{
  text->clear();
  for (int32_t i = 0; i < locator.num_properties; ++i) {
    const char *value = locator.property_values[i] != nullptr ? locator.property_values[i] : "";
    const size_t length = strnlen(value, VL_LOCATOR_PROPERTY_VALUE_SIZE);
    if (length >= VL_LOCATOR_PROPERTY_VALUE_SIZE)
      return property_too_long;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(length));
    text->append(locator.property_names[i],
                 strnlen(locator.property_names[i], VL_LOCATOR_PROPERTY_NAME_SIZE - 1));
    text->append("=").append(digits).append("\"").append(value, length).append("\";");
  }
  return 0;
}

VL_ERROR_CODE call(VL_CONNECTION *connection, VL_LOCATORINFO *locator, VL_STREAM **stream,
                   bool execute, int32_t function_code, int32_t arg_count,
                   const VL_INPUT_DESC *kinds, void *const *values)
{
  if (stream == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  VL_ERROR_CODE status = VLS_locator_info_ok(locator);
  if (status == 0)
    status = VLS_verify_locator(locator);
  if (status == 0 && (arg_count < 0 || (arg_count > 0 && (kinds == nullptr || values == nullptr))))
    status = invalid_value;
  if (status != 0)
    return VLS_connection_return(connection, status, 0);

  std::string description;
  VL_STREAM *made = nullptr;
  status = property_string(*locator, &description);
  if (status == 0) {
    int32_t code = function_code;
    std::vector<VL_INPUT_DESC> pairs{{VL_INT32_TYPE, 0},
                                     {VL_STRING_TYPE, static_cast<int32_t>(description.size())}};
    std::vector<void *> pointers{&code, description.data()};
    for (int32_t i = 0; i < arg_count; ++i) {
      pairs.push_back(kinds[i]);
      pointers.push_back(values[i]);
    }
    if (*stream == nullptr && (status = VL_stream_create(connection, &made)) == 0)
      *stream = made;
    if (status == 0)
      status = VL_stream_invoke_ssa(*stream, 1, static_cast<int16_t>(pairs.size()), pairs.data(),
                                    pointers.data(), plugin_name);
    if (status == 0 && execute)
      status = VL_stream_execute(*stream);
  }
  if (status == 0)
    return VLS_connection_return(connection, 0, 0);
  if (status == property_too_long)
    return VLS_connection_return(connection, status, 0);
  keep_stream_error(connection, *stream);
  if (made != nullptr) {
    VL_stream_free(made);
    *stream = nullptr;
  }
  return VLS_connection_return(connection, cannot_validate, 0);
}

VL_ERROR_CODE failed_after_call(VL_CONNECTION *connection, VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  keep_stream_error(connection, stream);
  return VLS_connection_return(connection, cannot_validate, 0);
}

VL_ERROR_CODE call_with(VL_CONNECTION *connection, VL_LOCATORINFO *locator, VL_STREAM **stream,
                        bool execute, int32_t function_code, const Arguments &arguments)
{
  if (arguments.size() > most_pairs)
    return invalid_value;
  std::vector<VL_INPUT_DESC> kinds;
  std::vector<void *> values;
  for (const auto &[kind, value] : arguments) {
    if (kind < VL_INT16_TYPE || kind > last_kind)
      return invalid_value;
    const auto *text = static_cast<const char *>(value);
    kinds.push_back({kind, kind == VL_STRING_TYPE && text != nullptr
                               ? static_cast<int32_t>(std::strlen(text))
                               : 0});
    values.push_back(value);
  }
  return call(connection, locator, stream, execute, function_code,
              static_cast<int32_t>(kinds.size()), kinds.data(), values.data());
}

} // namespace location_ssa
