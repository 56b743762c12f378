// Columns added to and dropped from business tables; a dropped shape,
// raster or XML column takes its layer, raster column or XML column with it.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schema/layers.h"
#include "schema/rasters.h"
#include "schema/registering.h"
#include "schema/tables.h"
#include "schema/tables/registered_changes.h"
#include "schema/tables/table_steps.h"
#include "schema/xml_columns.h"
#include "vlm_dbms.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_row.h"

namespace
{

using namespace tables;

VL_ERROR_CODE dbms(Server_Connection *conn, VL_ERROR_CODE status)
{
  return status == 0 ? 0 : failed(conn, status);
}

bool same_column(const char *a, const char *b)
{
  return DB_dbms_is_case_sensitive() ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

// The described type of the column, 0 when the table has none of that name.
VL_ERROR_CODE column_type(Server_Connection *conn, const char *table, const char *column,
                          int32_t *type)
{
  *type = 0;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (VL_ERROR_CODE status = table_describe(conn, table, &count, &columns); status != 0)
    return status;
  for (int16_t i = 0; i < count; ++i)
    if (same_column(columns[i].column_name, column)) {
      *type = columns[i].vlm_type;
      break;
    }
  std::free(columns);
  return 0;
}

// The layer, raster column or XML column the column holds goes first.
VL_ERROR_CODE remove_complex_column(Server_Connection *conn, const char *table, const char *column,
                                    int32_t type)
{
  switch (type) {
  case VL_RASTER_TYPE:
    return rastercolumn_remove(conn, table, column, 1);
  case VL_SHAPE_TYPE:
    return layer_remove(conn, table, column, 1);
  case VL_XML_TYPE:
    return xmlcolumn_delete(conn, table, column);
  default:
    return 0;
  }
}

} // namespace

extern "C" {

VL_ERROR_CODE table_add_column(Server_Connection *conn, const char *table, VL_COLUMN_DEF *column)
{
  return change_table(conn, table, {}, [&](const VL_REGINFO &registration, bool registered) {
    if (!registered)
      return dbms(conn, DB_table_add_column(conn->dbms, table, column));
    if (column->vlm_type == VL_XML_TYPE)
      return kInvalidType;
    // The adds table takes the column too; a NOT NULL UUID column is filled.
    if (VL_ERROR_CODE status =
            dbms(conn, DB_registered_table_add_column(conn->dbms, &registration, column));
        status != 0)
      return status;
    // The column registry follows, and the connection's cached columns go;
    // a UUID column is recorded by its definition, since the database
    // describes it as text.
    return register_columns_updated(conn->registry, table,
                                    column->vlm_type == VL_UUID_TYPE ? column : nullptr);
  });
}

VL_ERROR_CODE table_drop_column(Server_Connection *conn, const char *table, const char *column)
{
  return change_table(conn, table, {}, [&](const VL_REGINFO &registration, bool registered) {
    if (!registered)
      return dbms(conn, DB_table_drop_column(conn->dbms, table, column));
    int32_t type = 0;
    if (VL_ERROR_CODE status = column_type(conn, table, column, &type); status != 0)
      return status;
    if (VL_ERROR_CODE status = remove_complex_column(conn, table, column, type); status != 0)
      return status;
    // An XML column's removal drops the column itself.
    if (type == VL_XML_TYPE)
      return VL_ERROR_CODE{0};
    VL_COLUMN_DEF dropped{};
    std::snprintf(dropped.column_name, sizeof dropped.column_name, "%s", column);
    dropped.vlm_type = type;
    if (VL_ERROR_CODE status =
            dbms(conn, DB_registered_table_drop_column(conn->dbms, &registration, &dropped));
        status != 0)
      return status;
    return register_columns_updated(conn->registry, table, nullptr);
  });
}

} // extern "C"
