// XML columns removed by their table's owner in a definition transaction
// (and with their tables, or emptied with them):
// the index table and the column's own index definition (never a
// template), the document storage and the business column; the table
// keeps its XML flag while one is left.
#include <cstdlib>

#include "schema/definitions/hub_definitions.h"
#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "schema/xml/xml_table_columns.h"
#include "schema/xml_columns.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"
#include "vlm_dbxml.h"
#include "vlm_dbxml_removal.h"
#include "vlm_row.h"
#include "vlm_smserver.h"

namespace
{

using namespace xml;

// The table's XML columns as described.
VL_ERROR_CODE xml_column_names(Server_Connection *conn, const char *table,
                               const VL_REGINFO &registration, int16_t *count,
                               VL_COLUMN_DEF **columns)
{
  const VL_ERROR_CODE status = DB_table_describe(conn->dbms, table, &registration, count, columns);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

bool has_xml_column(const VL_COLUMN_DEF *columns, int16_t count)
{
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].vlm_type == VL_XML_TYPE)
      return true;
  return false;
}

} // namespace

namespace xml
{

VL_ERROR_CODE remove_table_xml_columns(Server_Connection *conn, const char *table,
                                       const VL_REGINFO &registration)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE result = xml_column_names(conn, table, registration, &count, &columns);
  for (int16_t i = 0; result == 0 && i < count; ++i) {
    if (columns[i].vlm_type != VL_XML_TYPE)
      continue;
    VL_XMLCOLUMNINFO stored{};
    VL_ERROR_CODE status = DB_xmlcolumn_get_info(conn->dbms, table, columns[i].column_name,
                                                 &stored);
    if (status == 0 && stored.index)
      status = detach_index(conn, stored);
    if (status == 0)
      status = DB_xmlcolumn_delete_storage(conn->dbms, &stored, &registration);
    if (status != 0 && result == 0) {
      schema_copy_dbms_error(conn);
      result = status;
    }
    DB_xmlcolumn_free_index(&stored);
  }
  std::free(columns);
  if (VL_ERROR_CODE touched = SM_xml_touch(conn->sm_server); touched != 0 && result == 0)
    result = touched;
  return result;
}

VL_ERROR_CODE empty_table_xml_columns(Server_Connection *conn, const char *table,
                                      const VL_REGINFO &registration)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE status = xml_column_names(conn, table, registration, &count, &columns);
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    if (columns[i].vlm_type != VL_XML_TYPE)
      continue;
    const char *name = columns[i].column_name;
    VL_XMLCOLUMNINFO stored{};
    status = DB_xml_column_truncate(conn->dbms, table, name);
    if (status == 0)
      status = DB_xmlcolumn_get_info(conn->dbms, table, name, &stored);
    if (status == 0)
      status = SM_xml_set_id_start(conn->sm_server, &registration, name, stored.column_id,
                                   static_cast<uint32_t>(stored.minimum_id));
    if (status != 0)
      schema_copy_dbms_error(conn);
    DB_xmlcolumn_free_index(&stored);
  }
  std::free(columns);
  if (VL_ERROR_CODE touched = SM_xml_touch(conn->sm_server); touched != 0 && status == 0)
    status = touched;
  return status;
}

} // namespace xml

extern "C" VL_ERROR_CODE xmlcolumn_delete(Server_Connection *conn, const char *table,
                                          const char *column)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, table, &registration))
    return fail(conn, status, false);
  VL_XMLCOLUMNINFO stored{};
  if (VL_ERROR_CODE status = DB_xmlcolumn_get_info(conn->dbms, table, column, &stored))
    return fail(conn, status, true);
  VL_ERROR_CODE status = stored.index ? detach_index(conn, stored) : 0;
  if (status == 0 && (status = DB_xmlcolumn_delete(conn->dbms, &stored, &registration)) != 0)
    schema_copy_dbms_error(conn);
  DB_xmlcolumn_free_index(&stored);
  if (status == 0)
    status = SM_xml_touch(conn->sm_server);
  // The dropped column leaves the column registry before the table's
  // columns are described again.
  if (status == 0)
    status = register_xml_column(conn, registration, nullptr);
  if (status != 0)
    return fail(conn, status, false);
  // The XML flag goes with the last XML column; a flag that was clear
  // stays clear.
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if ((status = xml_column_names(conn, table, registration, &count, &columns)) != 0)
    return fail(conn, status, false);
  const bool left = has_xml_column(columns, count);
  std::free(columns);
  if (!left && (registration.flags & kXmlFlag)) {
    registration.flags &= ~kXmlFlag;
    if ((status = Hub_Registry_Update_Def(conn, &registration)) != 0)
      return fail(conn, status, true);
  }
  return commit(conn);
}
