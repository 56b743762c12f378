// Pointing a handle at a table with its optional spatial, raster and XML
// columns: to export its rows, or to replace, append, delete, update or
// merge the file's records into it.
#include "export/handle/schema_records.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/open_steps.h"
#include "export/import/vlmx_import.h"

#include "vlm_layer_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_registration_api.h"
#include "vlm_table_api.h"
#include "vlm_xml_api.h"

#include <strings.h>

#include <cstdio>

namespace
{

using namespace vlmx_open;

constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kServerTooOld = -88;

bool named(const char *name)
{
  return name != nullptr && name[0] != '\0';
}

// The target's layer, raster column and XML column records: the
// caller's, or made here and freed unless the handle keeps them.
struct Targets {
  VL_LAYERINFO *layer = nullptr;
  bool own_layer = false;
  VL_RASCOLINFO *raster = nullptr;
  bool own_raster = false;
  VL_XMLCOLUMNINFO *xml = nullptr;
  bool own_xml = false;
  ~Targets()
  {
    if (own_layer)
      VL_layerinfo_free(layer);
    if (own_raster)
      VL_rascolinfo_free(raster);
    if (own_xml)
      VL_xmlcolumninfo_free(xml);
  }
};

// The table's registration, when it has one: its row-id column and kind,
// its id and its qualified name.
VL_ERROR_CODE read_registration(VL_VLMXINFO *handle, const char *table, bool *registered)
{
  *registered = false;
  VL_ERROR_CODE rc = handle->reginfo == nullptr ? VL_reginfo_create(&handle->reginfo) : 0;
  if (rc == 0)
    rc = VL_registration_get_info(handle->connection, table, handle->reginfo);
  if (rc == kNotRegistered || rc == kServerTooOld)
    return 0;
  char name[VLMX_KEY_NAME_WIDTH + 1] = "";
  int32_t kind = 3;
  if (rc == 0)
    rc = VL_reginfo_get_rowid_column(handle->reginfo, name, &kind);
  if (rc == 0)
    rc = VL_reginfo_get_id(handle->reginfo, &handle->registration_id);
  char qualified[VL_VLMXINFO_TABLE_NAME_SIZE + 1] = "";
  if (rc == 0)
    rc = VL_reginfo_get_table_name(handle->reginfo, qualified);
  if (rc != 0)
    return rc;
  *registered = true;
  std::snprintf(handle->rowid_column, sizeof handle->rowid_column, "%s", name);
  handle->target_rowid_kind = kind;
  std::snprintf(handle->table_name, sizeof handle->table_name, "%s", qualified);
  return 0;
}

// The target layer: the given record, fetched again when it names another
// column, or a record made and fetched for the column named.
VL_ERROR_CODE fetch_layer(VL_VLMXINFO *handle, const char *table, const char *column,
                          VL_LAYERINFO *given, Targets *targets)
{
  if (given == nullptr && !named(column))
    return 0;
  targets->layer = given;
  if (given == nullptr) {
    if (const VL_ERROR_CODE rc = VL_layerinfo_create(nullptr, &targets->layer); rc != 0)
      return rc;
    targets->own_layer = true;
  }
  if (!targets->own_layer &&
      (!named(column) || strcasecmp(targets->layer->spatial_column, column) == 0))
    return 0;
  return VLS_layer_get_info(handle->connection, table, column, targets->layer);
}

VL_ERROR_CODE fetch_raster(VL_VLMXINFO *handle, const char *table, const char *column,
                           VL_RASCOLINFO *given, Targets *targets)
{
  if (given == nullptr && !named(column))
    return 0;
  targets->raster = given;
  if (given == nullptr) {
    if (const VL_ERROR_CODE rc = VL_rascolinfo_create(&targets->raster); rc != 0)
      return rc;
    targets->own_raster = true;
  }
  if (!targets->own_raster &&
      (!named(column) || strcasecmp(targets->raster->raster_column, column) == 0))
    return 0;
  return VL_rastercolumn_get_info_by_name(handle->connection, table, column, targets->raster);
}

VL_ERROR_CODE fetch_xml(VL_VLMXINFO *handle, const char *table, const char *column,
                        VL_XMLCOLUMNINFO *given, Targets *targets)
{
  if (given == nullptr && !named(column))
    return 0;
  targets->xml = given;
  if (given == nullptr) {
    if (const VL_ERROR_CODE rc = VL_xmlcolumninfo_create(&targets->xml); rc != 0)
      return rc;
    targets->own_xml = true;
  }
  if (!targets->own_xml && (!named(column) || strcasecmp(targets->xml->column, column) == 0))
    return 0;
  return VL_xmlcolumn_get_info(handle->connection, table, column, targets->xml);
}

// Export: the handle keeps the XML column's record and takes the table
// name from it.
VL_ERROR_CODE export_xml(VL_VLMXINFO *handle, Targets *targets)
{
  if (targets->own_xml) {
    if (handle->owns_xmlcolinfo)
      vlmx_records::free_xml_column(handle->xmlcolinfo);
    handle->xmlcolinfo = targets->xml;
    handle->owns_xmlcolinfo = 1;
    targets->own_xml = false;
  } else if (const VL_ERROR_CODE rc = VL_vlmxinfo_set_xmlcolinfo(handle, targets->xml); rc != 0) {
    return rc;
  }
  std::snprintf(handle->table_name, sizeof handle->table_name, "%s", handle->xmlcolinfo->table);
  handle->has_xml = 1;
  return 0;
}

// Export: select rights on the layer and the raster column, whose records
// the handle takes, then the table's columns.
VL_ERROR_CODE open_for_export(VL_VLMXINFO *handle, const char *table, Targets *targets)
{
  if (targets->layer != nullptr) {
    if ((targets->layer->privileges & kSelect) == 0)
      return kNotPermitted;
    if (const VL_ERROR_CODE rc = vlmx_records::copy_layer(*targets->layer, &handle->layer); rc != 0)
      return rc;
    char column[sizeof targets->layer->spatial_column + 1] = "";
    VL_layerinfo_get_spatial_column(targets->layer, handle->table_name, column);
    handle->has_layer = 1;
  }
  if (targets->raster != nullptr) {
    if ((targets->raster->privileges & kSelect) == 0)
      return kNotPermitted;
    if (targets->own_raster) {
      if (handle->owns_rascolinfo)
        VL_rascolinfo_free(handle->rascolinfo);
      handle->rascolinfo = targets->raster;
      handle->owns_rascolinfo = 1;
      targets->own_raster = false;
    } else if (const VL_ERROR_CODE rc = VL_vlmxinfo_set_rascolinfo(handle, targets->raster);
               rc != 0) {
      return rc;
    }
    const VL_RASCOLINFO &raster = *handle->rascolinfo;
    if (raster.owner[0] != '\0')
      std::snprintf(handle->table_name, sizeof handle->table_name, "%.31s.%.159s", raster.owner,
                    raster.table_name);
    else
      std::snprintf(handle->table_name, sizeof handle->table_name, "%.159s", raster.table_name);
    handle->has_raster = 1;
  }
  if (targets->xml != nullptr)
    if (const VL_ERROR_CODE rc = export_xml(handle, targets); rc != 0)
      return rc;
  return take_table_columns(handle, table);
}

// Deletes, updates and merges by key: the key columns checked, updates
// mapped, then the rights on the layer and, for updates, the layers
// compared.
VL_ERROR_CODE open_for_keys(VL_VLMXINFO *handle, const char *table, const TargetColumns &names,
                            int32_t opcode, const Targets &targets)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE rc = describe_target(handle, table, opcode, nullptr, &count, &columns);
  if (rc != 0)
    return rc;
  rc = VLS_vlmxfile_check_key_columns(handle, names.spatial, names.raster, names.xml, count,
                                      columns);
  if (rc == 0 && opcode != VLX_OPCODE_DELETE)
    rc = map_and_rebind(handle, opcode, names, count, columns);
  VL_table_free_descriptions(columns);
  if (rc != 0 || !VL_vlmxinfo_has_spatial_col(handle) || targets.layer == nullptr)
    return rc;
  if ((rc = check_rights(handle, opcode, targets.layer->privileges)) != 0 ||
      opcode == VLX_OPCODE_DELETE)
    return rc;
  VL_ERROR_CODE differs = 0;
  rc = compare_layers(handle, *targets.layer, &differs);
  return rc != 0 ? rc : differs;
}

// Replace and append: the layers compared, a replaced SQL-type layer put
// into load-only mode, the columns mapped; a replace locks and empties
// the table (a missing one is made from the file's columns).
VL_ERROR_CODE open_for_import(VL_VLMXINFO *handle, const char *table, const TargetColumns &names,
                              int32_t opcode, const Targets &targets, int32_t *load_only,
                              VL_ERROR_CODE *kept)
{
  const bool file_layer = VL_vlmxinfo_has_spatial_col(handle) && targets.layer != nullptr;
  VL_ERROR_CODE rc = 0;
  if (file_layer) {
    if ((rc = check_rights(handle, opcode, targets.layer->privileges)) != 0 ||
        (rc = compare_layers(handle, *targets.layer, kept)) != 0)
      return rc;
    if (opcode == VLX_OPCODE_REPLACE &&
        (rc = load_only_for_replace(handle, targets.layer, load_only)) != 0)
      return rc;
  }
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  rc = describe_target(handle, table, opcode, handle->layer.layer_config, &count, &columns);
  if (rc != 0)
    return rc;
  rc = map_and_rebind(handle, opcode, names, count, columns);
  if (columns != nullptr)
    VL_table_free_descriptions(columns);
  if (rc != 0 || opcode != VLX_OPCODE_REPLACE)
    return rc;
  return lock_and_empty(handle, table, file_layer ? names.spatial : nullptr);
}

} // namespace

extern "C" VL_ERROR_CODE
VL_vlmxfile_open_table(VL_VLMXINFO *handle, const char *table, const char *spatial_column,
                       VL_LAYERINFO *layer, const char *raster_column, VL_RASCOLINFO *raster_record,
                       const char *xml_column, VL_XMLCOLUMNINFO *xml_record, int32_t opcode,
                       int32_t *load_only)
{
  if (load_only != nullptr)
    *load_only = 0;
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  VLS_vlmxinfo_fail(handle, 0);
  if (opcode < VLX_OPCODE_REPLACE || opcode > VLX_OPCODE_MERGE)
    return -66;
  if (!named(table) || load_only == nullptr)
    return -65;
  bool registered = false;
  if ((rc = read_registration(handle, table, &registered)) != 0)
    return rc;
  if (handle->table_name[0] == '\0')
    std::snprintf(handle->table_name, sizeof handle->table_name, "%s", table);
  if ((rc = VL_table_get_permissions(handle->connection, table, &handle->table_privileges)) != 0)
    return rc;
  if ((handle->table_privileges & kSelect) == 0)
    return kNotPermitted;
  Targets targets;
  if ((rc = fetch_layer(handle, table, spatial_column, layer, &targets)) != 0)
    return rc;
  if (targets.layer != nullptr) {
    if (!registered) {
      char column[sizeof targets.layer->spatial_column + 1] = "";
      VL_layerinfo_get_spatial_column(targets.layer, handle->table_name, column);
    }
    *load_only = (targets.layer->eflags & VL_LAYER_LOAD_ONLY) != 0;
  }
  if ((rc = fetch_raster(handle, table, raster_column, raster_record, &targets)) != 0)
    return rc;
  if ((rc = fetch_xml(handle, table, xml_column, xml_record, &targets)) != 0)
    return rc;
  const TargetColumns names = {
      targets.layer != nullptr ? targets.layer->spatial_column : spatial_column,
      targets.raster != nullptr ? targets.raster->raster_column : raster_column,
      targets.xml != nullptr ? targets.xml->column : xml_column};
  if (opcode == VLX_OPCODE_INIT)
    return open_for_export(handle, table, &targets);
  if (opcode >= VLX_OPCODE_DELETE)
    return open_for_keys(handle, table, names, opcode, targets);
  VL_ERROR_CODE kept = 0;
  rc = open_for_import(handle, table, names, opcode, targets, load_only, &kept);
  return rc != 0 ? rc : kept;
}
