// The row-id settings of a view's registration taken from the registration
// of the table whose Oracle Spatial layer the view shows.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/systables/existence_probes.h"
#include "vlm_dblayers.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbregistry.h"
#include "vlm_row.h"

namespace
{

constexpr VL_ERROR_CODE kLayerNotFound = -20;
constexpr int32_t kSdoStorage = 0x8000000;
constexpr int32_t kRowidColumn = 0x1;
constexpr int32_t kSystemRowids = 0x2;
constexpr int32_t kLayer = 0x4;
constexpr const char *kSdoRowidColumn = "VL_SDO_ROWID";

// Whether owner.view has `column` as a 32-bit integer.
bool view_has_integer_column(DB_INSTANCE *instance, const VL_REGINFO &view, const char *column)
{
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(view.owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(view.table_name, DB_TABLE_NAME_SIZE)) {
    return false;
  }
  const std::string sql =
      std::string("SELECT ") + column + " FROM " + view.owner + "." + view.table_name;
  VL_COLUMN_DEF described{};
  return S_instance_describe_column(instance, sql.c_str(), &described) == 0 &&
         described.vlm_type == VL_INT32_TYPE;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registration_set_rowid_info(DB_INSTANCE *instance,
                                                        VL_REGINFO *registration,
                                                        int32_t layer_id,
                                                        const char *spatial_column)
{
  if (layer_id == 0 || !spatial_column || spatial_column[0] == '\0')
    return 0;
  VL_LAYERINFO *layer = nullptr;
  int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer);
  if (status == kLayerNotFound)
    return 0;
  if (status != 0)
    return status;
  char table[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(table, sizeof table, "%s.%s", layer->owner, layer->table);
  VL_REGINFO layer_table{};
  // The worker's cached registrations, or the registry itself without one.
  status = instance->init.registration_find_by_name
               ? instance->init.registration_find_by_name(instance->init.server_context, table,
                                                          &layer_table)
               : DBS_registration_get_by_name(instance, table, &layer_table);
  if (status != 0)
    return status;
  if (!(layer->eflags & kSdoStorage) || !(layer_table.flags & kRowidColumn))
    return 0;
  registration->flags |= kLayer;
  const bool adopt = view_has_integer_column(instance, *registration, layer_table.rowid_column);
  std::snprintf(registration->rowid_column, sizeof registration->rowid_column, "%s",
                adopt ? layer_table.rowid_column : kSdoRowidColumn);
  registration->flags |= kRowidColumn;
  if (layer_table.flags & kSystemRowids)
    registration->flags |= kSystemRowids;
  return 0;
}
