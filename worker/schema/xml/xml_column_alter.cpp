// XML columns altered by their table's owner in a definition transaction:
// the minimum id restarts the document ids, the keyword and flags change
// (never to uncompressed documents), and a changed index is detached and
// the new one attached with its index table filled from the stored
// documents. Templates are never removed here.
#include <cstdio>
#include <cstring>

#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "schema/xml_columns.h"
#include "schema/xml_tag_names.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbtrans.h"
#include "vlm_dbxml.h"
#include "vlm_smserver.h"

namespace
{

using namespace xml;

constexpr size_t kIndexNameSize = 80;

VL_ERROR_CODE recorded(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  return status;
}

// The column's index (a template that must match, or a definition made
// here), its index table, and the stored documents indexed.
VL_ERROR_CODE attach(Server_Connection *conn, VL_XMLCOLUMNINFO &column)
{
  VL_XMLINDEXINFO &index = *column.index;
  char name[kIndexNameSize] = "";
  index_name(index, name, sizeof name);
  VL_XMLINDEXINFO stored{};
  const VL_ERROR_CODE found = DB_xmlindex_get_info(conn->dbms, name, &stored);
  bool made = false;
  if (index.index_type == VL_XML_INDEX_TEMPLATE) {
    if (found != 0) {
      DB_xmlindex_free_tags(&stored);
      return found;
    }
    std::memcpy(index.owner, stored.owner, sizeof index.owner);
    const bool same = same_definition(index, stored);
    index.index_id = stored.index_id;
    DB_xmlindex_free_tags(&stored);
    if (!same)
      return kIndexExists;
  } else {
    DB_xmlindex_free_tags(&stored);
    if (found == 0)
      return kIndexExists;
    if (found != kNoIndex)
      return found;
    if (VL_ERROR_CODE status = DB_xmlindex_create(conn->dbms, &index); status != 0)
      return recorded(conn, status);
    made = true;
  }
  index_name(index, name, sizeof name);
  VL_ERROR_CODE status = DB_xml_create_index_table(conn->dbms, &column);
  if (status == 0) {
    status = DB_xml_index_values(conn->dbms, column.table, column.column, &index);
    if (status != 0) {
      recorded(conn, status);
      DB_xml_delete_index_table(conn->dbms, column.column_id);
    }
  } else {
    recorded(conn, status);
  }
  if (status != 0 && made) {
    const VL_ERROR kept = conn->error;
    DB_xmlindex_delete(conn->dbms, name);
    conn->error = kept;
  }
  return status;
}

VL_ERROR_CODE change_index(Server_Connection *conn, VL_XMLCOLUMNINFO &stored,
                           VL_XMLCOLUMNINFO &column)
{
  if (!stored.index && !column.index)
    return 0;
  if (!stored.index)
    return attach(conn, column);
  if (!column.index)
    return detach_index(conn, stored);
  if (same_definition(*column.index, *stored.index))
    return 0;
  if (VL_ERROR_CODE status = detach_index(conn, stored); status != 0)
    return status;
  return attach(conn, column);
}

VL_ERROR_CODE alter(Server_Connection *conn, VL_XMLCOLUMNINFO &stored, VL_XMLCOLUMNINFO &column,
                    const VL_REGINFO &registration)
{
  if (column.index) {
    if (VL_ERROR_CODE status = validate_tags(conn, *column.index); status != 0)
      return status;
    if (VL_ERROR_CODE status = xmlindex_toWCHAR(conn, column.index); status != 0)
      return status;
  }
  if (column.minimum_id != stored.minimum_id) {
    if (VL_ERROR_CODE status =
            SM_xml_set_id_start(conn->sm_server, &registration, stored.column, stored.column_id,
                                static_cast<uint32_t>(column.minimum_id)))
      return recorded(conn, status);
  }
  if (column.config_keyword[0] == '\0')
    std::snprintf(column.config_keyword, sizeof column.config_keyword, "DEFAULTS");
  if ((column.flags & VL_XML_COLUMN_UNCOMPRESSED) && !(stored.flags & VL_XML_COLUMN_UNCOMPRESSED))
    return kColumnUnchangeable;
  column.column_id = stored.column_id;
  if (VL_ERROR_CODE status = DB_xmlcolumn_alter(conn->dbms, &stored, &column); status != 0)
    return recorded(conn, status);
  return change_index(conn, stored, column);
}

} // namespace

extern "C" VL_ERROR_CODE xmlcolumn_alter(Server_Connection *conn, VL_XMLCOLUMNINFO *column)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, column->table, &registration))
    return fail(conn, status, false);
  VL_XMLCOLUMNINFO stored{};
  if (VL_ERROR_CODE status =
          DB_xmlcolumn_get_info(conn->dbms, column->table, column->column, &stored))
    return fail(conn, status, true);
  VL_ERROR_CODE status = alter(conn, stored, *column, registration);
  DB_xmlcolumn_free_index(&stored);
  if (status != 0)
    return fail(conn, status, false);
  status = SM_xml_touch(conn->sm_server);
  if (VL_ERROR_CODE committed = commit(conn); committed != 0)
    return committed;
  // The stamp of the XML definitions counts seconds: the connection's own
  // entry is read again rather than trusted within the second.
  db_xml_cache_delete(conn->dbms, column);
  return status;
}
