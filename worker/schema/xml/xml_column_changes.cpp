// XML columns made and altered by their table's owner in a definition
// transaction: the column's index is a shared template, or a definition of
// its own made with it; the table's registration carries the XML flag.
#include <cstdio>
#include <cstring>

#include "schema/definitions/hub_definitions.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "schema/xml_columns.h"
#include "schema/xml_tag_names.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbxml.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

#include <strings.h>

namespace
{

using namespace xml;

constexpr VL_ERROR_CODE kLayerMissing = -20;
constexpr VL_ERROR_CODE kRasterMissing = -226;
constexpr int32_t kFlagLayer = 0x4;
constexpr int32_t kFlagRaster = 0x40;
constexpr size_t kIndexNameSize = 80;

bool same_column_name(const char *a, const char *b)
{
  return DB_dbms_is_case_sensitive() ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

// -53 for the row-id column or a layer's or raster column's own column,
// -331 for an XML column of that name.
VL_ERROR_CODE check_column_free(Server_Connection *conn, const VL_XMLCOLUMNINFO &column,
                                const VL_REGINFO &registration)
{
  if (registration.rowid_column[0] != '\0' &&
      same_column_name(column.column, registration.rowid_column))
    return fail(conn, kInvalidType, false);
  if (registration.flags & kFlagLayer) {
    VL_LAYERINFO *layer = nullptr;
    const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
        conn->dbms, nullptr, column.table, column.column, registration.owner, &layer);
    if (status == 0)
      return fail(conn, kInvalidType, false);
    if (status != kLayerMissing)
      return fail(conn, status, true);
  }
  if (registration.flags & kFlagRaster) {
    VL_RASCOLINFO raster{};
    const VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(
        conn->dbms, nullptr, column.table, column.column, registration.owner, &raster);
    if (status == 0)
      return fail(conn, kInvalidType, false);
    if (status != kRasterMissing && status != -65)
      return fail(conn, status, true);
  }
  if (registration.flags & kXmlFlag) {
    VL_XMLCOLUMNINFO existing{};
    const VL_ERROR_CODE status =
        DB_xmlcolumn_get_info(conn->dbms, column.table, column.column, &existing);
    DB_xmlcolumn_free_index(&existing);
    if (status == 0)
      return fail(conn, kColumnExists, false);
  }
  return 0;
}

// The column's index before the column is made: a template is looked up
// and must match; a definition of the column's own is made (*made set).
// Types 3 and 4 without tags make none; with tags they become type 2.
VL_ERROR_CODE prepare_index(Server_Connection *conn, VL_XMLCOLUMNINFO &column, bool *made)
{
  *made = false;
  VL_XMLINDEXINFO &index = *column.index;
  if (VL_ERROR_CODE status = validate_tags(conn, index); status != 0)
    return fail(conn, status, false);
  if (VL_ERROR_CODE status = xmlindex_toWCHAR(conn, &index); status != 0)
    return fail(conn, status, false);
  char name[kIndexNameSize] = "";
  index_name(index, name, sizeof name);
  VL_XMLINDEXINFO stored{};
  const VL_ERROR_CODE found = DB_xmlindex_get_info(conn->dbms, name, &stored);
  if (index.index_type == VL_XML_INDEX_TEMPLATE) {
    if (found != 0) {
      DB_xmlindex_free_tags(&stored);
      return fail(conn, found, true);
    }
    std::memcpy(index.owner, stored.owner, sizeof index.owner);
    const bool same = same_definition(index, stored);
    index.index_id = stored.index_id;
    DB_xmlindex_free_tags(&stored);
    return same ? 0 : fail(conn, kIndexExists, false);
  }
  DB_xmlindex_free_tags(&stored);
  if (found == 0)
    return fail(conn, kIndexExists, false);
  if (found != kNoIndex)
    return fail(conn, found, true);
  if (index.index_type != VL_XML_INDEX_DEFINITION && index.num_tags == 0)
    return 0;
  index.index_type = VL_XML_INDEX_DEFINITION;
  if (VL_ERROR_CODE status = DB_xmlindex_create(conn->dbms, &index); status != 0)
    return fail(conn, status, true);
  *made = true;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE xmlcolumn_create(Server_Connection *conn, VL_XMLCOLUMNINFO *column)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, column->table, &registration))
    return fail(conn, status, false);
  if (VL_ERROR_CODE status = check_column_free(conn, *column, registration); status != 0)
    return status;
  if (column->config_keyword[0] == '\0')
    std::snprintf(column->config_keyword, sizeof column->config_keyword, "DEFAULTS");
  bool made = false;
  if (column->index) {
    if (VL_ERROR_CODE status = prepare_index(conn, *column, &made); status != 0)
      return status;
  }
  // The flag is written first: the column's DDL commits, and a column
  // must never stand without it.
  const int32_t old_flags = registration.flags;
  VL_ERROR_CODE status = 0;
  if (!(registration.flags & kXmlFlag)) {
    registration.flags |= kXmlFlag;
    status = Hub_Registry_Update_Def(conn, &registration);
  }
  if (status == 0)
    status = DB_xmlcolumn_create(conn->dbms, column, &registration);
  // The column registry says the column holds documents, and every
  // connection reads the table's columns again.
  if (status == 0)
    status = register_xml_column(conn, registration, column->column);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    const VL_ERROR kept = conn->error;
    DB_trans_updt_rollback(conn->dbms);
    if (made) {
      char name[kIndexNameSize] = "";
      index_name(*column->index, name, sizeof name);
      DB_xmlindex_delete(conn->dbms, name);
    }
    if (registration.flags != old_flags) {
      registration.flags = old_flags;
      Hub_Registry_Update_Def(conn, &registration);
    }
    DB_trans_def_commit(conn->dbms);
    conn->error = kept;
    if (conn->error.vlm_error == 0)
      conn->error.vlm_error = status;
    return status;
  }
  if ((status = commit(conn)) != 0)
    return status;
  return SM_xml_touch(conn->sm_server);
}

VL_ERROR_CODE xmlcolumn_get_info(Server_Connection *conn, const char *table, const char *column,
                                 VL_XMLCOLUMNINFO *xml_column)
{
  const VL_ERROR_CODE status = DB_xmlcolumn_get_info(conn->dbms, table, column, xml_column);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

VL_ERROR_CODE xmlindex_update_text_index(Server_Connection *conn, const char *table,
                                         const char *column)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration)) {
    conn->error.vlm_error = status;
    return status;
  }
  VL_XMLCOLUMNINFO xml_column{};
  VL_ERROR_CODE status = DB_xmlcolumn_get_info(conn->dbms, table, column, &xml_column);
  if (status == 0 && (status = DB_xmlindex_update_text_index(conn->dbms, &xml_column)) != 0) {
    schema_copy_dbms_error(conn);
    DB_trans_updt_rollback(conn->dbms);
  } else if (status != 0) {
    schema_copy_dbms_error(conn);
  }
  DB_xmlcolumn_free_index(&xml_column);
  return status;
}

} // extern "C"
