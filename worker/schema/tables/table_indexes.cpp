// Indexes of business tables: made, dropped and described. Shape, raster
// and XML columns take no index.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "schema/tables.h"
#include "schema/tables/registered_changes.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbinstance.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"
#include "vlm_dbxml.h"
#include "vlm_errlog.h"

namespace
{

using namespace tables;

constexpr VL_ERROR_CODE kComplexColumn = -405;
constexpr size_t kKeywordSize = 32;

VL_ERROR_CODE dbms(Server_Connection *conn, VL_ERROR_CODE status)
{
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE refuse(Server_Connection *conn, const char *kind, const char *table,
                     const char *column)
{
  VLS_print_vlmerr(&conn->error_log, 0,
                   "Error: Index creation not allowed on %s column %s.%s.\n", kind, table, column);
  return kComplexColumn;
}

// -405 when the column (its name after the last '.') is a layer's shape
// column, an XML column or a raster column.
VL_ERROR_CODE check_index_column(Server_Connection *conn, const char *table, const char *name)
{
  const char *dot = std::strrchr(name, '.');
  const char *column = dot ? dot + 1 : name;
  if (*column == '\0')
    return 0;
  VL_LAYERINFO *layer = nullptr;
  if (DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column, conn->user_name,
                                      &layer) == 0)
    return refuse(conn, "shape", table, column);
  VL_XMLCOLUMNINFO xml{};
  if (DB_xmlcolumn_get_info(conn->dbms, table, column, &xml) == 0) {
    DB_xmlcolumn_free_index(&xml);
    return refuse(conn, "XML", table, column);
  }
  VL_RASCOLINFO raster{};
  if (DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, table, column, conn->user_name,
                                       &raster) == 0)
    return refuse(conn, "raster", table, column);
  return 0;
}

// Each column of a list "a,b".
VL_ERROR_CODE check_index_columns(Server_Connection *conn, const char *table,
                                  const char *columns)
{
  std::string list = columns ? columns : "";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos)
      end = list.size();
    std::string name = list.substr(start, end - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (VL_ERROR_CODE status = check_index_column(conn, table, name.c_str()); status != 0)
      return status;
    start = end + 1;
  }
  return 0;
}

// The keyword of an index: the one given; for a registered table else its
// registration's, for an unregistered one else "DEFAULTS".
void index_keyword(const char *given, const VL_REGINFO &registration, bool registered,
                   char *keyword)
{
  if (given && given[0] != '\0')
    std::snprintf(keyword, kKeywordSize, "%s", given);
  else if (registered && registration.config_keyword[0] != '\0')
    std::snprintf(keyword, kKeywordSize, "%s", registration.config_keyword);
  else
    std::snprintf(keyword, kKeywordSize, "%s", "DEFAULTS");
}

// Only the owner indexes a registered table.
VL_ERROR_CODE check_registered_owner(Server_Connection *conn, const VL_REGINFO &registration)
{
  char user[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user); status != 0)
    return failed(conn, status);
  return strcasecmp(user, registration.owner) == 0 ? 0 : kInsufficientPermissions;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_create_index(Server_Connection *conn, const char *table, const char *columns,
                                 int32_t unique, int32_t ascending, const char *index,
                                 const char *keyword)
{
  if (VL_ERROR_CODE status = check_index_columns(conn, table, columns); status != 0)
    return status;
  return change_table(conn, table, {}, [&](const VL_REGINFO &registration, bool registered) {
    if (registered) {
      if (VL_ERROR_CODE status = check_registered_owner(conn, registration); status != 0)
        return status;
    }
    char used[kKeywordSize] = "";
    index_keyword(keyword, registration, registered, used);
    // A registered table's adds table gets its counterpart.
    if (registered)
      return dbms(conn, DB_registered_table_create_index(conn->dbms, &registration, columns,
                                                         unique, ascending, index, used));
    return dbms(conn, DB_table_create_index(conn->dbms, table, columns, unique, ascending, index,
                                            used, DB_TABLE_KIND_BUSINESS));
  });
}

VL_ERROR_CODE table_create_indexes(Server_Connection *conn, const char *table, int32_t count,
                                   VL_INDEX_DEF *indexes, const char *keyword)
{
  if (count < 0 || count > INT16_MAX || (count > 0 && !indexes))
    return kBadArgument;
  for (int32_t i = 0; i < count; ++i)
    for (int16_t c = 0; c < indexes[i].num_columns; ++c)
      if (VL_ERROR_CODE status = check_index_column(conn, table, indexes[i].column_names[c]))
        return status;
  return change_table(conn, table, {}, [&](const VL_REGINFO &registration, bool registered) {
    if (registered) {
      if (VL_ERROR_CODE status = check_registered_owner(conn, registration); status != 0)
        return status;
    }
    char used[kKeywordSize] = "";
    index_keyword(keyword, registration, registered, used);
    if (registered)
      return dbms(conn, DB_registered_table_create_indexes(
                            conn->dbms, &registration, static_cast<int16_t>(count), indexes, used));
    return dbms(conn, DB_table_create_indexes(conn->dbms, table, count, indexes, used,
                                              DB_TABLE_KIND_BUSINESS));
  });
}

VL_ERROR_CODE table_delete_index(Server_Connection *conn, const char *table, const char *index)
{
  char found[160] = "";
  std::string name = table ? table : "";
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  if (name.empty()) {
    if (VL_ERROR_CODE status = DB_table_get_name_from_index_name(conn->dbms, index, found))
      return failed(conn, status);
    name = found;
  }
  return change_table(conn, name.c_str(), {.refuse_views = false},
                      [&](const VL_REGINFO &registration, bool registered) {
                        if (!registered)
                          return dbms(conn, DB_table_drop_index(conn->dbms, nullptr, index));
                        if (VL_ERROR_CODE status = check_registered_owner(conn, registration))
                          return status;
                        return dbms(conn, DB_registered_table_drop_index(conn->dbms,
                                                                         &registration, index));
                      });
}

VL_ERROR_CODE table_describe_indexes(Server_Connection *conn, const char *table, int16_t *count,
                                     VL_INDEX_DEF **indexes)
{
  *count = 0;
  *indexes = nullptr;
  const VL_ERROR_CODE status = DB_table_describe_indexes(conn->dbms, table, count, indexes);
  if (status == -51)
    failed(conn, status);
  return status;
}

} // extern "C"
