// The DBMS's names of SQL functions and its reserved words: fetched once
// per connection and kept until it goes.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_info.h"
#include "vlm_request.h"

#include <cstdlib>
#include <cstring>

using namespace services;

namespace
{

constexpr VL_ERROR_CODE function_not_supported = -1008;
constexpr VL_ERROR_CODE function_out_of_range = -1009;
// More words than any DBMS has: a larger count is a broken answer.
constexpr int32_t word_limit = 1 << 16;

void free_words(char **words, int32_t count)
{
  if (words == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(words[i]);
  std::free(words);
}

// Reads `count` words of VL_NAME_SIZE bytes into a new array. 0, -13 or
// -10; nothing is kept on failure.
VL_ERROR_CODE read_words(CHANLSYS *channel, int32_t count, char ***words)
{
  *words = nullptr;
  auto **array = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  if (array == nullptr)
    return no_memory;
  for (int32_t i = 0; i < count; ++i) {
    array[i] = static_cast<char *>(std::calloc(1, VL_NAME_SIZE));
    if (array[i] == nullptr) {
      free_words(array, i);
      return no_memory;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (read_name(channel, array[i]) != 0) {
      free_words(array, count);
      return network_error;
    }
  }
  *words = array;
  return 0;
}

// Fetches the SQL function names: 0 with the cache filled or a count of 0,
// else the status (the cache empty).
VL_ERROR_CODE fetch_sql_functions(VL_CONNECTION *connection)
{
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, GetDbmsFunction);
  if (status != 0)
    return status;
  int32_t count = 0;
  if (CH_read_long(channel, &status) != 0 || CH_read_long(channel, &count) != 0)
    return network_error;
  if (status != 0 || count <= 0)
    return status;
  if (count > word_limit)
    return network_error;
  status = read_words(channel, count, &connection->sql_functions);
  connection->num_sql_functions = status == 0 ? count : 0;
  return status;
}

VL_ERROR_CODE fetch_keywords(VL_CONNECTION *connection)
{
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, GetDbmsResKeyword);
  if (status != 0)
    return status;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || count < 0 || count > word_limit)
    return network_error;
  if (count == 0)
    return 0;
  status = read_words(channel, count, &connection->keywords);
  connection->num_keywords = status == 0 ? count : 0;
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_get_sql_info_API(VL_CONNECTION *handle, int32_t sql_id,
                                                        char *sql_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (sql_name == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  if (handle->sql_functions == nullptr || handle->num_sql_functions == 0) {
    const VL_ERROR_CODE status = fetch_sql_functions(handle);
    if (status != 0 || handle->num_sql_functions == 0)
      return VLS_connection_return(handle, status, 1);
  }
  if (sql_id < 0 || sql_id >= handle->num_sql_functions)
    return VLS_connection_return(handle, function_out_of_range, 1);
  copy_name(sql_name, handle->sql_functions[sql_id]);
  const bool none = std::strcmp(sql_name, "NONE") == 0;
  return VLS_connection_return(handle, none ? function_not_supported : 0, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_keyword_info_API(VL_CONNECTION *handle,
                                                            int32_t *keyword_count,
                                                            char ***keyword_list)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (keyword_count == nullptr || keyword_list == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  if (handle->keywords == nullptr || handle->num_keywords == 0) {
    if (const VL_ERROR_CODE status = fetch_keywords(handle); status != 0)
      return VLS_connection_return(handle, status, 1);
  }
  const int32_t count = handle->num_keywords;
  auto **copy = static_cast<char **>(std::calloc(count > 0 ? count : 1, sizeof(char *)));
  if (copy == nullptr)
    return VLS_connection_return(handle, no_memory, 1);
  for (int32_t i = 0; i < count; ++i) {
    copy[i] = static_cast<char *>(std::malloc(VL_NAME_SIZE));
    if (copy[i] == nullptr) {
      free_words(copy, i);
      return VLS_connection_return(handle, no_memory, 1);
    }
    std::memcpy(copy[i], handle->keywords[i], VL_NAME_SIZE);
  }
  *keyword_list = copy;
  *keyword_count = count;
  return VLS_connection_return(handle, 0, 1);
}

extern "C" void VL_connection_free_keyword_info_API(int32_t keyword_count, char **keyword_list)
{
  if (keyword_list == nullptr)
    return;
  free_words(keyword_list, keyword_count > 0 ? keyword_count : 0);
}
