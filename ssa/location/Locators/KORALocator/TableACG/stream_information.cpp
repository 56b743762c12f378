// The instance's version state and the check of names from properties.
#include "TableACG/stream_information.h"

#include "ssa_plugin.h"
#include "vlm_query_api.h"
#include "vlm_table_api.h"

#include <cstring>

namespace korageo
{
namespace
{

bool is_identifier(const char *text)
{
  if (text[0] == '\0')
    return true; // an absent part
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(text[0]) && text[0] != '_')
    return false;
  for (const char *at = text + 1; *at != '\0'; ++at)
    if (!letter(*at) && !(*at >= '0' && *at <= '9') && *at != '_' && *at != '$' && *at != '#')
      return false;
  return true;
}

bool is_checked_name(VL_CONNECTION *connection, const char *name, int32_t is_column)
{
  if (connection == nullptr || name == nullptr || name[0] == '\0' ||
      std::strlen(name) >= VL_QUALIFIED_NAME_SIZE)
    return false;
  char database[VL_QUALIFIED_PART_SIZE] = "";
  char owner[VL_QUALIFIED_PART_SIZE] = "";
  char table[VL_QUALIFIED_TABLE_SIZE] = "";
  char column[VL_QUALIFIED_PART_SIZE] = "";
  if (VL_table_parse_qualified_name(connection, name, database, owner, table, column, is_column) !=
      0)
    return false;
  if ((is_column ? column : table)[0] == '\0')
    return false;
  // The parts rebuilt must be the whole name: nothing was dropped.
  std::size_t length =
      std::strlen(database) + std::strlen(owner) + std::strlen(table) + std::strlen(column);
  for (const char *at = name; *at != '\0'; ++at)
    if (*at == '.')
      ++length;
  return length == std::strlen(name) && is_identifier(database) && is_identifier(owner) &&
         is_identifier(table) && is_identifier(column);
}

} // namespace

StreamInformation read_stream_information(LE_INSTANCE *instance)
{
  StreamInformation information{};
  void *attribute = nullptr;
  if (instance != nullptr &&
      LE_get_instance_attr(instance, &LE_ENV_SSA_STREAM_INFO, &attribute) == 0 &&
      attribute != nullptr) {
    // The record by its fields: on a 64-bit worker its filter pointer moves
    // the state past the words a 32-bit layout would give it.
    const auto *record = static_cast<const SSA_STREAM_INFO *>(attribute);
    information.state_id = record->state_id;
    information.difference_id = record->difference_id;
    information.difference_type = record->difference_type;
    information.present = true;
  }
  return information;
}

int32_t set_stream_state(VL_STREAM *stream, const StreamInformation &information)
{
  if (!information.present)
    return 0;
  return VL_stream_set_state(stream, information.state_id, information.difference_id,
                             information.difference_type);
}

bool is_checked_table_name(VL_CONNECTION *connection, const char *name)
{
  return is_checked_name(connection, name, 0);
}

bool is_checked_column_name(VL_CONNECTION *connection, const char *name)
{
  return is_checked_name(connection, name, 1);
}

} // namespace korageo
