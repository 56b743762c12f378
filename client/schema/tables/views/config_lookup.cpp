// The configuration string of one parameter of a storage keyword, read
// from the storage keyword table with the parameter and keyword bound.
#include "schema/tables/views/config_rows.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_row.h"
#include "vlm_stream_api.h"
#include "vlm_table_view_api.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE no_more_rows = -4;
constexpr VL_ERROR_CODE not_supported_by_release = -88;
constexpr int32_t last_release_without_keywords = 80999;
constexpr size_t keyword_size = 33;
constexpr size_t config_size = 2049;

// The conditions of the look-up, the parameter and the keyword bound.
constexpr char exact_condition[] = "PARAMETER_NAME = ?   and KEYWORD = ?";
constexpr char fallback_condition[] =
    "PARAMETER_NAME = ?   and (KEYWORD = ?    or  KEYWORD = 'DEFAULTS')";

std::string upper(const char *text, size_t longest)
{
  std::string out(text, strnlen(text, longest));
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

extern "C" VL_ERROR_CODE S_connection_get_config_str(VL_CONNECTION *connection, const char *keyword,
                                                     const char *parameter, char **config_string,
                                                     int32_t with_fallback)
{
  if (config_string == nullptr)
    return -65;
  *config_string = nullptr;
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(connection, &release); status != 0)
    return status;
  if (release.release <= last_release_without_keywords)
    return not_supported_by_release;
  if (keyword == nullptr || parameter == nullptr || keyword[0] == '\0' || parameter[0] == '\0')
    return -66;
  // The stored keywords are upper case.
  std::string wanted = upper(keyword, keyword_size - 1);
  std::string parameter_name(parameter, strnlen(parameter, keyword_size - 1));
  const bool fallback = with_fallback != 0 && wanted != "DEFAULTS";

  VL_STREAM *stream = nullptr;
  if (const VL_ERROR_CODE status = VL_stream_create(connection, &stream); status != 0)
    return status;
  char row_keyword[keyword_size] = "";
  char row_config[config_size] = "";
  int16_t keyword_indicator = 0, config_indicator = 0;
  int16_t parameter_bound = VL_IND_VALUE, keyword_bound = VL_IND_VALUE;
  ConfigRows rows(fallback);
  char table[] = "VLM.DBTUNE";
  char *tables[] = {table};
  char condition[sizeof fallback_condition];
  std::strcpy(condition, fallback ? fallback_condition : exact_condition);
  VL_SQL_CONSTRUCT construct{1, tables, condition};
  char keyword_column[] = "KEYWORD";
  char config_column[] = "CONFIG_STRING";
  char *columns[] = {keyword_column, config_column};
  VL_ERROR_CODE status = VL_stream_set_dynamic_bind(stream, 1, VL_STRING_TYPE,
                                                    static_cast<int32_t>(parameter_name.size()),
                                                    parameter_name.data(), &parameter_bound);
  if (status == 0)
    status =
        VL_stream_set_dynamic_bind(stream, 2, VL_STRING_TYPE, static_cast<int32_t>(wanted.size()),
                                   wanted.data(), &keyword_bound);
  if (status == 0)
    status = VL_stream_query(stream, 2, columns, &construct);
  if (status == 0)
    status = VL_stream_bind_output_column(stream, 1, row_keyword, &keyword_indicator);
  if (status == 0)
    status = VL_stream_bind_output_column(stream, 2, row_config, &config_indicator);
  if (status == 0)
    status = VL_stream_execute(stream);
  while (status == 0) {
    row_keyword[0] = '\0';
    row_config[0] = '\0';
    status = VL_stream_fetch(stream);
    if (status == no_more_rows) {
      status = 0;
      break;
    }
    if (status != 0 || config_indicator == VL_IND_NULL)
      continue;
    const VL_ERROR_CODE taken = rows.take(row_keyword, row_config);
    if (taken != 0) {
      // A clause that cannot be held is not left out silently.
      status = taken < 0 ? taken : 0;
      break;
    }
  }
  VL_stream_free(stream);
  if (status != 0 && status != client_memory) {
    std::fprintf(stderr, "Error: S_connection_get_config_str rc=%d \n", static_cast<int>(status));
    std::fprintf(stderr, "\t%s/%s = %s\n", wanted.c_str(), parameter_name.c_str(),
                 rows.kept() != nullptr ? rows.kept() : "<Null>");
    return status;
  }
  *config_string = rows.release();
  return status;
}
