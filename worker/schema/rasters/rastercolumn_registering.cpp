#include "schema/rasters/rastercolumn_registering.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "schema/connection_services.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/rasters/raster_steps.h"
#include "vlm_dbms.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kRasterColumnExists = -194;
constexpr VL_ERROR_CODE kRowidColumn = -193;
constexpr VL_ERROR_CODE kNoRegistrationNumber = -221;
constexpr int32_t kHasRowidColumn = 0x1;
constexpr int32_t kMultiversion = 0x8;

template <size_t N> void copy_field(char (&to)[N], const char *from)
{
  std::snprintf(to, N, "%s", from);
}

// The raster column's names folded as the registrations store them.
VL_RASCOLINFO folded(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  VL_RASCOLINFO names = column;
  if (!DB_dbms_is_case_sensitive()) {
    VLS_CpgToUpper(names.owner, sizeof names.owner, &conn->code_page);
    VLS_CpgToUpper(names.table_name, sizeof names.table_name, &conn->code_page);
    VLS_CpgToUpper(names.raster_column, sizeof names.raster_column, &conn->code_page);
  }
  return names;
}

VL_ERROR_CODE find_registration(Server_Connection *conn, const VL_RASCOLINFO &names,
                                VL_REGINFO *registration)
{
  return SM_registration_find(conn->sm_server, names.database_name, names.owner,
                              names.table_name, registration);
}

// A new registration of the table with the raster column flag, its number
// given back when the write fails.
VL_ERROR_CODE insert_registration(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  const int32_t number = Hub_Registry_Obtain_Number(conn);
  if (number < 0)
    return number;
  if (number == 0)
    return kNoRegistrationNumber;
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  registration.reg_id = number;
  registration.registration_date = static_cast<uint32_t>(std::time(nullptr));
  registration.minimum_id = 1;
  copy_field(registration.database, column.database_name);
  copy_field(registration.owner, column.owner);
  copy_field(registration.table_name, column.table_name);
  copy_field(registration.description, column.description);
  copy_field(registration.config_keyword, column.config_keyword);
  registration.flags = kRegistrationHasRasterColumn;
  const VL_ERROR_CODE status = Hub_Registry_Insert_Def(conn, &registration);
  if (status != 0)
    Hub_Registry_Release_Number(conn, number);
  return status;
}

} // namespace

VL_ERROR_CODE register_rastercolumn_verify(Registration_Cache *cache, const VL_RASCOLINFO *column,
                                           int32_t *multiversion)
{
  *multiversion = 0;
  const VL_RASCOLINFO names = folded(cache->conn, *column);
  VL_REGINFO registration{};
  if (find_registration(cache->conn, names, &registration) != 0)
    return 0;
  if (operation_restricted(cache->conn, &registration, rasters::kSchemaRestriction) != 0)
    return -289;
  if (!(registration.flags & kHasRowidColumn))
    return 0;
  *multiversion = (registration.flags & kMultiversion) ? 1 : 0;
  char rowid[sizeof registration.rowid_column];
  copy_field(rowid, registration.rowid_column);
  if (!DB_dbms_is_case_sensitive())
    VLS_CpgToUpper(rowid, sizeof rowid, &cache->conn->code_page);
  return std::strcmp(rowid, names.raster_column) == 0 ? kRowidColumn : 0;
}

VL_ERROR_CODE register_rastercolumn_creation(Registration_Cache *cache,
                                             const VL_RASCOLINFO *column)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  const VL_ERROR_CODE status = find_registration(conn, folded(conn, *column), &registration);
  if (status == kNotRegistered)
    return insert_registration(conn, *column);
  if (status != 0)
    return status;
  if (registration.flags & kRegistrationHasRasterColumn)
    return kRasterColumnExists;
  registration.flags |= kRegistrationHasRasterColumn;
  if (registration.description[0] == '\0')
    copy_field(registration.description, column->description);
  return Hub_Registry_Update_Def(conn, &registration);
}

VL_ERROR_CODE register_rastercolumn_deletion(Registration_Cache *cache,
                                             const VL_RASCOLINFO *column)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  const VL_ERROR_CODE status = find_registration(conn, folded(conn, *column), &registration);
  if (status == kNotRegistered)
    return 0;
  if (status != 0)
    return status;
  if (!(registration.flags & kRegistrationHasRasterColumn))
    return 0;
  registration.flags &= ~kRegistrationHasRasterColumn;
  return Hub_Registry_Update_Def(conn, &registration);
}
