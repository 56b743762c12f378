// The argument checks the table requests share.
#include "schema/tables/table_checks.h"

#include "vlm_table_api.h"

#include <cstring>
#include <string_view>

namespace table_checks
{

namespace
{

bool blanks_only(std::string_view text)
{
  return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

VL_ERROR_CODE table_name(const char *table)
{
  const size_t length = strnlen(table, VL_TABLE_NAME_RULE_MAX + 1);
  if (length == 0 || length > VL_TABLE_NAME_RULE_MAX || blanks_only({table, length}))
    return table_not_found;
  return 0;
}

VL_ERROR_CODE column_name(const char *column, bool no_blanks)
{
  const size_t length = strnlen(column, VL_TABLE_COLUMN_NAME_MAX + 1);
  if (length == 0 || length > VL_TABLE_COLUMN_NAME_MAX ||
      (no_blanks && blanks_only({column, length})))
    return invalid_column;
  return 0;
}

VL_ERROR_CODE definition_name(const VL_COLUMN_DEF &definition)
{
  return strnlen(definition.column_name, sizeof definition.column_name) == 0 ? invalid_column
                                                                              : 0;
}

bool is_geometry_type(int32_t type)
{
  return type >= 20 && type <= 31;
}

VL_ERROR_CODE column_type(int32_t type, int32_t release, int32_t geometry_columns)
{
  if (type >= VL_INT16_TYPE && type <= VL_DATE_TYPE)
    return 0;
  if (type >= VL_XML_TYPE && type <= VL_NCLOB_TYPE)
    return release > last_release_before_90 ? 0 : not_supported_by_release;
  if (!is_geometry_type(type) || release <= last_release_without_geometry_columns)
    return unsupported_type;
  return geometry_columns == 0 ? 0 : second_geometry_column;
}

bool oldest_protocol(const VL_CONNECTION &connection)
{
  return connection.release.major <= 3;
}

} // namespace table_checks
