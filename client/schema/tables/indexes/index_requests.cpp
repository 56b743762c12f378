// Index requests: one index, several, the described list and dropping one.
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_query_values.h"
#include "vlm_table_api.h"
#include "vlm_table_index_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr int32_t last_release_with_short_columns = 81099;
constexpr size_t longest_long_name = 159;
constexpr size_t longest_keyword = 31;
constexpr size_t longest_short_column = 32;
constexpr size_t longest_index_to_drop = 192;
constexpr size_t longest_definition_name = 31;

// The keyword sent: empty when absent, else its first 31 characters.
std::string keyword_sent(const char *keyword)
{
  return keyword == nullptr ? std::string()
                            : std::string(keyword, strnlen(keyword, longest_keyword));
}

bool within(const char *text, size_t longest)
{
  const size_t length = strnlen(text, longest + 1);
  return length > 0 && length <= longest;
}

VL_ERROR_CODE definition_ok(const VL_INDEX_DEF &definition)
{
  if (!within(definition.index_name, longest_definition_name) ||
      strnlen(definition.index_name, sizeof definition.index_name) == sizeof definition.index_name)
    return invalid_value;
  if (definition.ascending == nullptr)
    return invalid_pointer;
  if (definition.num_columns <= 0 || definition.column_names == nullptr)
    return definition.num_columns <= 0 ? invalid_value : invalid_pointer;
  for (int16_t i = 0; i < definition.num_columns; ++i) {
    const char *column = definition.column_names[i];
    if (column == nullptr)
      return invalid_pointer;
    if (!within(column, longest_definition_name))
      return invalid_value;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_create_index_API(VL_CONNECTION *handle, const char *table,
                                                   const char *column, int32_t unique,
                                                   int32_t ascending, const char *index_name,
                                                   const char *config_keyword)
{
  // The worker's release picks the request, so the handle is checked (and
  // its lock held once more) before it is read.
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  const bool long_columns = handle->release.release > last_release_with_short_columns;
  const VL_ERROR_CODE status = run(
      handle, long_columns ? TableCreateLongIndex : TableCreateIndex,
      [&] {
        if (table == nullptr || column == nullptr || index_name == nullptr)
          return invalid_pointer;
        if (!within(table, longest_long_name) || column[0] == '\0' ||
            !within(index_name, longest_long_name) ||
            (config_keyword != nullptr && std::strlen(config_keyword) > longest_keyword) ||
            (!long_columns && std::strlen(column) > longest_short_column))
          return invalid_value;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        const std::string keyword = keyword_sent(config_keyword);
        return all_sent(CH_write_string(channel, table) == 0 &&
                        (long_columns ? CH_write_dynamic_string(channel, column)
                                      : CH_write_string(channel, column)) == 0 &&
                        CH_write_long(channel, unique) == 0 &&
                        CH_write_long(channel, ascending) == 0 &&
                        CH_write_string(channel, index_name) == 0 &&
                        CH_write_string(channel, keyword.c_str()) == 0);
      },
      nothing);
  VLS_concurrency_unlock(handle);
  return status;
}

extern "C" VL_ERROR_CODE VL_table_delete_index_API(VL_CONNECTION *handle, const char *table,
                                                   const char *index)
{
  return run(
      handle, TableDeleteIndex,
      [&] {
        if (index == nullptr)
          return invalid_pointer;
        if (!within(index, longest_index_to_drop) ||
            (table != nullptr && std::strlen(table) > VL_TABLE_NAME_RULE_MAX))
          return invalid_value;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table != nullptr ? table : "") == 0 &&
                        CH_write_string(channel, index) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_create_indexes_API(VL_CONNECTION *handle, const char *table,
                                                     int16_t num_indexes,
                                                     const VL_INDEX_DEF *index_defs,
                                                     const char *config_keyword)
{
  return run(
      handle, TableCreateIndexes,
      [&] {
        if (table == nullptr || index_defs == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = table_checks::table_name(table); status != 0)
          return status;
        if (num_indexes <= 0)
          return invalid_value;
        for (int16_t i = 0; i < num_indexes; ++i)
          if (const VL_ERROR_CODE status = definition_ok(index_defs[i]); status != 0)
            return status;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        const std::string keyword = keyword_sent(config_keyword);
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_short(channel, num_indexes) == 0 &&
                        CH_write_index_def(channel, num_indexes, index_defs) == 0 &&
                        CH_write_string(channel, keyword.c_str()) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_describe_indexes_API(VL_CONNECTION *handle, const char *table,
                                                       int16_t *num_indexes,
                                                       VL_INDEX_DEF **index_defs)
{
  if (num_indexes != nullptr)
    *num_indexes = 0;
  if (index_defs != nullptr)
    *index_defs = nullptr;
  return run(
      handle, TableDescribeIndexes,
      [&] {
        if (table == nullptr || num_indexes == nullptr || index_defs == nullptr)
          return invalid_pointer;
        return table_checks::table_name(table);
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) { return CH_read_index_def(channel, num_indexes, index_defs); });
}

extern "C" void VL_table_free_index_descriptions_API(int32_t count, VL_INDEX_DEF *index_defs)
{
  if (index_defs == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i) {
    if (index_defs[i].num_columns == 0)
      continue;
    std::free(index_defs[i].column_names);
    std::free(index_defs[i].ascending);
    index_defs[i].column_names = nullptr;
    index_defs[i].ascending = nullptr;
  }
  std::free(index_defs);
}
