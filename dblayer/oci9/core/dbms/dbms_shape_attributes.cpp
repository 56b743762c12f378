// The column names under which a layer's shape attributes are stored.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_errlog.h"

namespace
{

const char *const kAttributeNames[DB_DBMS_SHAPE_ATTRIBUTE_COUNT] = {
    "NUMOFPTS", "ENTITY",      "EMINX",       "EMAXX", "EMINY", "EMAXY",     "EMINZ",
    "EMAXZ",    "MIN_MEASURE", "MAX_MEASURE", "AREA",  "LEN",   "ANNO_TEXT", "FID"};

constexpr int32_t kEntity = 1;
constexpr int32_t kArea = 10;
constexpr int32_t kLength = 11;
constexpr int32_t kFid = 13;
// Layer storage: the geometry is an object column of the business table.
constexpr int32_t kObjectColumnLayer = 0x8000000;
// Registration flag: the table's rows are told apart by the object's ROWID.
constexpr int32_t kRowidKeyed = 0x80;

void qualified(char *name, const char *column, const char *attribute)
{
  std::snprintf(name, DB_SHAPE_ATTRIBUTE_NAME_SIZE, "%s.%s", column, attribute);
}

} // namespace

extern "C" VL_ERROR_CODE DB_dbms_shape_attr_name_resolve(DB_INSTANCE *instance, const char *table,
                                                         const char *column, int32_t attribute,
                                                         char *name)
{
  if (!instance || !table || !column || !name || attribute < 0 ||
      attribute >= DB_DBMS_SHAPE_ATTRIBUTE_COUNT)
    return -66;
  name[0] = '\0';
  VL_LAYERINFO *layer = nullptr;
  if (const int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, table, column,
                                                             instance->user_name, &layer);
      status != 0)
    return status;
  const char *spatial = layer->spatial_column;
  // Normalised object storage keeps only its entity type and feature id.
  if (layer->eflags < 0 && attribute != kArea && attribute != kLength) {
    if (attribute == kEntity) {
      qualified(name, spatial, "SDO_ETYPE");
      return 0;
    }
    if (attribute == kFid) {
      qualified(name, spatial, "SDO_GID");
      return 0;
    }
    VLS_print_vlmerr(instance->log, 0, "Error: DB_dbms_shape_attr_name_resolve (%d).\n", -66);
    return -66;
  }
  if ((layer->eflags & kObjectColumnLayer) && attribute == kFid) {
    VL_REGINFO registration{};
    const DB_INSTANCE_INIT &init = instance->init;
    if (!init.registration_find_by_name)
      return -220;
    if (const int32_t status =
            init.registration_find_by_name(init.server_context, table, &registration);
        status != 0)
      return status;
    if (registration.flags & kRowidKeyed)
      std::snprintf(name, DB_SHAPE_ATTRIBUTE_NAME_SIZE, "%s", "VL_SDO_ROWID");
    else
      std::snprintf(name, DB_SHAPE_ATTRIBUTE_NAME_SIZE, "%.*s",
                    static_cast<int>(sizeof registration.rowid_column), registration.rowid_column);
    return 0;
  }
  qualified(name, spatial, kAttributeNames[attribute]);
  return 0;
}
