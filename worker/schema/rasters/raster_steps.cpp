#include "schema/rasters/raster_steps.h"

#include <strings.h>

#include <cstdlib>

#include "gk_coordref.h"

#include "schema/connection_services.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"

namespace rasters
{

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  return status;
}

VL_ERROR_CODE open_update(Server_Connection *conn)
{
  if (conn->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_start(conn->dbms);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE open_read(Server_Connection *conn)
{
  const VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE commit(Server_Connection *conn)
{
  if (conn->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_commit(conn->dbms);
  if (status == 0)
    return 0;
  failed(conn, status);
  roll_back(conn);
  return status;
}

void roll_back(Server_Connection *conn)
{
  DB_trans_updt_rollback(conn->dbms);
}

void KeptError::keep_dbms_error(VL_ERROR_CODE status)
{
  kept_ = DB_instance_get_xerr(conn_->dbms);
  if (kept_.vlm_error == 0)
    kept_.vlm_error = status;
}

void business_table_name(const VL_RASCOLINFO &column, char *name)
{
  DB_table_make_name(column.owner, column.table_name, name);
}

VL_ERROR_CODE read_column(Server_Connection *conn, int32_t id, VL_RASCOLINFO *column)
{
  *column = VL_RASCOLINFO{};
  const VL_ERROR_CODE status = DB_rastercolumn_get_info_by_id(conn->dbms, nullptr, id, column);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE check_owner(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  if (strcasecmp(conn->user_name, column.owner) == 0 ||
      DB_instance_user_is_vlm_admin(conn->dbms, conn->user_name))
    return 0;
  return -25;
}

VL_ERROR_CODE check_may_change(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  constexpr int32_t kChanges = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
  if (column.privileges & kChanges)
    return 0;
  return check_owner(conn, column);
}

VL_ERROR_CODE check_restricted(Server_Connection *conn, const VL_RASCOLINFO &column,
                               int32_t operation_bit)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  business_table_name(column, name);
  VL_REGINFO registration{};
  if (const VL_ERROR_CODE status = registration_get_by_name(conn->registry, name, &registration);
      status != 0)
    return status;
  return operation_restricted(conn, &registration, operation_bit) != 0 ? -289 : 0;
}

} // namespace rasters

namespace rasters
{

VL_ERROR_CODE check_change_allowed(Server_Connection *conn, const VL_RASCOLINFO &column,
                                   int32_t operation_bit)
{
  if (const VL_ERROR_CODE status = check_may_change(conn, column); status != 0)
    return status;
  const VL_ERROR_CODE status = check_restricted(conn, column, operation_bit);
  return status == -220 ? 0 : status;
}

} // namespace rasters

namespace rasters
{

constexpr size_t kCoordsysTextRoom = 1024;

VL_COORDREF *new_coordref_room()
{
  VL_COORDREF *coordref = nullptr;
  if (GkCoordRefCreate(&coordref) != 0 || !coordref)
    return nullptr;
  coordref->text = static_cast<char *>(std::calloc(1, kCoordsysTextRoom));
  if (!coordref->text) {
    GkCoordRefFree(coordref);
    return nullptr;
  }
  return coordref;
}

void free_coordref_room(VL_COORDREF *coordref)
{
  GkCoordRefFree(coordref);
}

} // namespace rasters
