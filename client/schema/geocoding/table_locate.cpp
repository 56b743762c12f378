// A table geocoded into a new output table that keeps the locator for
// later rematching, and a located table geocoded again.
#include "schema/geocoding/location_ssa_call.h"
#include "schema/geocoding/output_columns.h"
#include "vlm_geocoding_api.h"
#include "vlm_locator_api.h"
#include "vlm_stream_api.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE no_locator = -272;
constexpr int32_t located_table_type = 2;
constexpr size_t value_buffer = 255;

struct LocatorFree {
  void operator()(VL_LOCATORINFO *locator) const
  {
    VL_locatorinfo_free(locator);
  }
};

// Plug-in code 2 on a new stream, executed and freed.
VL_ERROR_CODE locate(VL_CONNECTION *connection, VL_LOCATORINFO *locator, const char *in_table,
                     const char *where)
{
  std::vector<char> table(in_table, in_table + std::strlen(in_table) + 1);
  std::vector<char> condition(1, '\0');
  if (where != nullptr)
    condition.assign(where, where + std::strlen(where) + 1);
  VL_STREAM *stream = nullptr;
  const VL_ERROR_CODE status = location_ssa::call_with(
      connection, locator, &stream, true, location_ssa::locate_table,
      {{VL_STRING_TYPE, table.data()}, {VL_STRING_TYPE, condition.data()}});
  if (stream != nullptr)
    VL_stream_free(stream);
  return status;
}

VL_ERROR_CODE set_one(VL_LOCATORINFO *locator, const char *name, const char *value)
{
  return VL_locatorinfo_set_single_property(locator, name, value != nullptr ? value : "");
}

VL_ERROR_CODE set_list(VL_LOCATORINFO *locator, const char *name, std::vector<char *> &values)
{
  if (values.empty())
    return set_one(locator, name, "");
  return VL_locatorinfo_set_property(locator, name, static_cast<int32_t>(values.size()),
                                     values.data());
}

// A table property's one value; a locator without the property gives the
// empty text, so that the rematched table stands in for it.
VL_ERROR_CODE table_property(const VL_LOCATORINFO *locator, const char *name, char *buffer)
{
  int32_t count = 0;
  char **values = nullptr;
  if (const VL_ERROR_CODE status =
          VL_locatorinfo_get_property_value(locator, name, &count, &values);
      status != 0)
    return status;
  VL_locatorinfo_free_property_value(count, values);
  return count == 0 ? VL_ERROR_CODE{0}
                    : VL_locatorinfo_get_single_property_value(locator, name, buffer);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_table_locate(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *in_table,
                              const char *where, int32_t num_columns, char **in_columns,
                              int32_t num_keys, char **keys, int32_t num_extra_keys,
                              char **extra_keys, const char *out_table, const char *config_keyword)
{
  if (num_extra_keys < 0 || num_keys < 0 || num_columns < 1)
    return invalid_value;
  if (in_table == nullptr || out_table == nullptr || in_columns == nullptr ||
      (num_keys > 0 && keys == nullptr) || (num_extra_keys > 0 && extra_keys == nullptr))
    return invalid_pointer;
  VL_LOCATORINFO *made = nullptr;
  if (const VL_ERROR_CODE status = VL_locatorinfo_create(&made); status != 0)
    return status;
  const std::unique_ptr<VL_LOCATORINFO, LocatorFree> copy(made);
  if (const VL_ERROR_CODE status = VL_locatorinfo_duplicate(locator, made); status != 0)
    return status;
  std::vector<char *> key_list(keys, keys + num_keys);
  std::vector<char *> joined = key_list;
  joined.insert(joined.end(), extra_keys, extra_keys + num_extra_keys);
  std::vector<char *> columns(in_columns, in_columns + num_columns);

  VL_ERROR_CODE status = set_one(made, "OutTableInsertMode", "TRUE");
  if (status == 0)
    status = set_one(made, "InTable", in_table);
  if (status == 0)
    status = set_one(made, "OutTable", out_table);
  if (status == 0)
    status = set_list(made, "InColumns", columns);
  if (status == 0)
    status = set_list(made, "InKeyColumns", joined);
  if (status == 0)
    status = set_list(made, "OutKeyColumns", joined);
  if (status == 0)
    status = set_one(made, "ConfigKeyword", config_keyword);
  // The copy is registered under the output table's name: a name it cannot
  // take is refused before the table is made.
  if (status == 0)
    status = VL_locatorinfo_set_name(made, out_table);
  if (status == 0)
    status = output_columns::create_output_table(handle, made, in_table, out_table,
                                                 static_cast<int32_t>(joined.size()), joined.data(),
                                                 config_keyword);
  if (status == 0)
    status = VL_locatorinfo_set_type(made, located_table_type);
  if (status == 0)
    status = locate(handle, made, in_table, where);
  if (status == 0)
    status = set_one(made, "OutTable", "");
  if (status == 0)
    status = set_list(made, "InKeyColumns", key_list);
  if (status == 0)
    status = set_list(made, "OutKeyColumns", key_list);
  if (status == 0)
    status = set_one(made, "OutTableInsertMode", "FALSE");
  if (status == 0)
    status = set_one(made, "Where", where);
  if (status == 0)
    status = VL_table_add_locator(handle, out_table, made);
  return status;
}

VL_ERROR_CODE VL_table_rematch(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *table,
                               const char *where)
{
  if (table == nullptr)
    return invalid_pointer;
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 0;
  if (locator == nullptr) {
    const VL_ERROR_CODE status = VL_table_get_locator_list(handle, table, &list, &count);
    if (status != 0 && status != no_locator)
      return status;
    if (count != 1) {
      VL_table_free_locator_list(count, list);
      return no_locator;
    }
    locator = list[0];
  }
  char in_table[value_buffer] = "", out_table[value_buffer] = "";
  VL_ERROR_CODE status = table_property(locator, "InTable", in_table);
  if (status == 0 && in_table[0] == '\0') {
    status = set_one(locator, "InTable", table);
    std::strncpy(in_table, table, value_buffer - 1);
  }
  if (status == 0)
    status = table_property(locator, "OutTable", out_table);
  if (status == 0 && out_table[0] == '\0')
    status = set_one(locator, "OutTable", table);
  if (status == 0)
    status = locate(handle, locator, in_table, where);
  VL_table_free_locator_list(count, list);
  return status;
}

} // extern "C"
