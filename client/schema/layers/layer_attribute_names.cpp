// The SQL names of the attributes every shape carries (point count, kind,
// envelope, z and measure range, area, length, annotation text, feature
// id): formed by the client, taken from the worker's naming table that
// the connection keeps, or asked of the worker one by one.
#include "connection/request_frame.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE layer_not_found = -20;
constexpr VL_ERROR_CODE operation_failed = -1;
constexpr int32_t last_attribute = 13;
constexpr int32_t row_id_attribute = 13;
constexpr int32_t client_naming = 1;
constexpr int32_t last_release_before_81 = 80999;
// More entries than any naming table holds: the count is refused.
constexpr int32_t largest_table = 256;

constexpr const char *kClientNames[last_attribute + 1] = {
    "numofpts", "entity",      "eminx",       "emaxx", "eminy", "emaxy",     "eminz",
    "emaxz",    "min_measure", "max_measure", "area",  "len",   "anno_text", "fid"};

// Copies `name` into the caller's buffer, cut to the field.
void put_name(std::string_view name, char *attr_name)
{
  const size_t length = std::min(name.size(), size_t{VL_ATTRIBUTE_NAME_SIZE - 1});
  std::memcpy(attr_name, name.data(), length);
  attr_name[length] = '\0';
}

std::string qualified(const char *column_name, std::string_view name)
{
  return std::string(column_name) + "." + std::string(name);
}

// A naming-table entry with the column in place of its first "%s"; every
// other character, "%" included, stands as it is.
std::string with_column(std::string_view entry, const char *column_name)
{
  const size_t place = entry.find("%s");
  if (place == std::string_view::npos)
    return std::string(entry);
  return std::string(entry.substr(0, place)) + column_name + std::string(entry.substr(place + 2));
}

size_t table_size(char **table)
{
  size_t size = 0;
  while (table != nullptr && table[size] != nullptr)
    ++size;
  return size;
}

void free_table(std::vector<char *> &entries)
{
  for (char *entry : entries)
    std::free(entry);
  entries.clear();
}

// The naming table after request 74's mode: its count, then its entries
// (a NULL entry kept as ""), stored NULL-terminated in the connection.
VL_ERROR_CODE read_table(CHANLSYS *channel, VL_CONNECTION &connection)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || count > largest_table)
    return network_error;
  if (count <= 0)
    return operation_failed;
  std::vector<char *> entries;
  entries.reserve(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) {
    char *entry = nullptr;
    if (CH_read_dynamic_string(channel, &entry) != 0) {
      free_table(entries);
      return network_error;
    }
    entries.push_back(entry != nullptr ? entry : strdup(""));
    if (entries.back() == nullptr) {
      free_table(entries);
      return network_error;
    }
  }
  auto **table = static_cast<char **>(std::calloc(entries.size() + 1, sizeof(char *)));
  if (table == nullptr) {
    free_table(entries);
    return client_memory;
  }
  std::memcpy(table, entries.data(), entries.size() * sizeof(char *));
  connection.shape_attr_names = table;
  return 0;
}

// Request 165: one attribute's name from the worker.
VL_ERROR_CODE resolve(VL_CONNECTION &connection, const char *table_name, const char *column_name,
                      int32_t attr_code, char *attr_name)
{
  CHANLSYS *channel = connection.channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, LayerShapeAttrNameResolve);
      status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_string(channel, table_name) != 0 || CH_write_string(channel, column_name) != 0 ||
      CH_write_long(channel, attr_code) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  char *name = nullptr;
  if (CH_read_dynamic_string(channel, &name) != 0)
    return network_error;
  if (name == nullptr)
    attr_name[0] = '\0';
  else if (connection.release.release <= last_release_before_81)
    put_name(qualified(column_name, name), attr_name);
  else
    put_name(name, attr_name);
  std::free(name);
  return 0;
}

// Request 74: the naming mode, and the table unless the client names.
VL_ERROR_CODE load_naming(VL_CONNECTION &connection)
{
  CHANLSYS *channel = connection.channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, LayerShapeAttributeName); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  if (CH_read_long(channel, &connection.shape_attr_mode) != 0)
    return network_error;
  return connection.shape_attr_mode == client_naming ? 0 : read_table(channel, connection);
}

VL_ERROR_CODE attribute_name(VL_CONNECTION &connection, const char *table_name,
                             const char *column_name, int32_t attr_code, char *attr_name)
{
  if (attr_name == nullptr || table_name == nullptr || column_name == nullptr)
    return invalid_pointer;
  if (table_name[0] == '\0')
    return layer_not_found;
  if (static_cast<uint32_t>(attr_code) > last_attribute)
    return invalid_value;
  if (connection.shape_attr_mode != client_naming && connection.shape_attr_names == nullptr)
    if (const VL_ERROR_CODE status = load_naming(connection); status != 0)
      return status;
  if (connection.shape_attr_mode == client_naming) {
    put_name(qualified(column_name, kClientNames[attr_code]), attr_name);
    return 0;
  }
  const size_t size = table_size(connection.shape_attr_names);
  const char *entry =
      static_cast<size_t>(attr_code) < size ? connection.shape_attr_names[attr_code] : nullptr;
  if (entry == nullptr || entry[0] == '\0')
    return resolve(connection, table_name, column_name, attr_code, attr_name);
  if (attr_code == row_id_attribute && strncasecmp(entry, "VL_ROW_ID", 9) == 0)
    put_name(entry, attr_name);
  else
    put_name(with_column(entry, column_name), attr_name);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_layer_shape_attribute_name_API(VL_CONNECTION *handle,
                                                           const char *table_name,
                                                           const char *column_name,
                                                           int32_t attr_code, char *attr_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  return VLS_connection_return(
      handle, attribute_name(*handle, table_name, column_name, attr_code, attr_name), 1);
}
