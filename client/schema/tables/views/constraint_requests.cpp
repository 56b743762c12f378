// Primary-key and unique constraints: the statement composed from checked
// names and run on a stream of the connection.
#include "schema/tables/table_checks.h"
#include "schema/tables/views/constraint_statements.h"
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_table_view_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

using constraint_statements::Kind;

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE not_supported_by_release = -88;
constexpr VL_ERROR_CODE not_multiversion = -178;
constexpr VL_ERROR_CODE not_registered = -220;
constexpr VL_ERROR_CODE multiversion_table = -326;
constexpr int32_t oracle = 1;
constexpr int32_t last_release_without_keywords = 80999;
constexpr size_t longest_keyword = 31;
constexpr size_t longest_constraint = 192;

VL_ERROR_CODE run_statement(VL_CONNECTION *handle, const std::string &statement)
{
  VL_STREAM *stream = nullptr;
  VL_ERROR_CODE status = VL_stream_create(handle, &stream);
  if (status != 0)
    return status;
  status = VL_stream_prepare_sql(stream, statement.c_str());
  if (status == 0)
    status = VL_stream_execute(stream);
  VL_stream_free(stream);
  return status;
}

// The index storage clause of the keyword on an Oracle worker that keeps
// keywords; none elsewhere or when the keyword has no row.
VL_ERROR_CODE storage_clause(VL_CONNECTION *handle, int32_t dbms, int32_t release,
                             const std::string &keyword, std::string *clause)
{
  clause->clear();
  if (release <= last_release_without_keywords || dbms != oracle)
    return 0;
  char *found = nullptr;
  const VL_ERROR_CODE status =
      S_connection_get_config_str(handle, keyword.c_str(), "B_INDEX_USER", &found, 0);
  if (found != nullptr) {
    *clause = found;
    std::free(found);
  }
  if (status != 0 && status != not_supported_by_release)
    return status;
  return constraint_statements::storage_clause_ok(*clause) ? VL_ERROR_CODE{0} : invalid_value;
}

VL_ERROR_CODE add_constraint(VL_CONNECTION *handle, Kind kind, const char *table,
                             int16_t num_columns, const char **columns, const char *constraint_name,
                             const char *config_keyword)
{
  if (table == nullptr || columns == nullptr || constraint_name == nullptr ||
      config_keyword == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = table_checks::table_name(table); status != 0)
    return status;
  const std::string keyword =
      config_keyword[0] == '\0'
          ? std::string("DEFAULTS")
          : std::string(config_keyword, strnlen(config_keyword, longest_keyword));
  if (num_columns <= 0)
    return invalid_value;
  std::string column_list;
  if (!constraint_statements::table_identifier(table) ||
      !constraint_statements::identifier(constraint_name, longest_constraint))
    return invalid_value;
  if (const VL_ERROR_CODE status =
          constraint_statements::column_list(num_columns, columns, &column_list);
      status != 0)
    return status;
  int32_t dbms = 0;
  if (const VL_ERROR_CODE status = VLS_get_dbms_id(handle, &dbms); status != 0)
    return status;
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(handle, &release); status != 0)
    return status;
  std::string clause;
  if (const VL_ERROR_CODE status = storage_clause(handle, dbms, release.release, keyword, &clause);
      status != 0)
    return status;
  const VL_ERROR_CODE versioned = VLS_table_check_multiversion(handle, table);
  if (versioned == 0)
    return multiversion_table;
  if (versioned != not_multiversion)
    return versioned;
  return run_statement(handle, constraint_statements::add_statement(
                                   kind, dbms, table, constraint_name, column_list, clause));
}

} // namespace

extern "C" VL_ERROR_CODE VLS_table_check_multiversion(VL_CONNECTION *connection, const char *table)
{
  VL_REGINFO *registration = nullptr;
  if (const VL_ERROR_CODE status = VL_reginfo_create(&registration); status != 0)
    return status;
  VL_ERROR_CODE status = VL_registration_get_info(connection, table, registration);
  if (status == not_registered) {
    int32_t permissions = 0;
    status = VL_table_get_permissions(connection, table, &permissions);
    if (status == 0)
      status = not_multiversion;
  } else if (status == 0) {
    status = VL_reginfo_is_multiversion(registration) != 0 ? 0 : not_multiversion;
  }
  VL_reginfo_free(registration);
  return status;
}

extern "C" VL_ERROR_CODE
VL_table_create_primarykey_constraint_API(VL_CONNECTION *handle, const char *table,
                                          int16_t num_columns, const char **columns,
                                          const char *constraint_name, const char *config_keyword)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  const VL_ERROR_CODE status = add_constraint(handle, Kind::primary_key, table, num_columns,
                                              columns, constraint_name, config_keyword);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE
VL_table_create_unique_constraint_API(VL_CONNECTION *handle, const char *table, int16_t num_columns,
                                      const char **columns, const char *constraint_name,
                                      const char *config_keyword)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  const VL_ERROR_CODE status = add_constraint(handle, Kind::unique, table, num_columns, columns,
                                              constraint_name, config_keyword);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_table_delete_constraint_API(VL_CONNECTION *handle, const char *table,
                                                        const char *constraint_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = 0;
  if (table == nullptr || constraint_name == nullptr)
    status = invalid_pointer;
  else if (constraint_name[0] == '\0' || std::strlen(constraint_name) > longest_constraint ||
           std::strlen(table) > VL_TABLE_NAME_RULE_MAX)
    status = invalid_value;
  else if (!constraint_statements::table_identifier(table) ||
           !constraint_statements::identifier(constraint_name, longest_constraint))
    status = invalid_value;
  if (status == 0)
    status = run_statement(handle, constraint_statements::drop_statement(table, constraint_name));
  return VLS_connection_return(handle, status, 1);
}
