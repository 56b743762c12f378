// Questions the catalogue answers about an Oracle Spatial column: a
// geodetic srid, measured geometries, a layer table that is a view.
#include <cstring>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "layers/sdo/sdo_metadata.h"

namespace
{

constexpr int32_t kNoData = 1403;

int32_t bind_text(DB_SDA *sda, const char *name, const char *value)
{
  return db_sda_bind_by_name(sda, name, const_cast<char *>(value),
                             static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr, nullptr);
}

} // namespace

int32_t db_is_srid_geodetic(DB_INSTANCE *instance, int32_t srid)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 1;
  int32_t found = 0;
  int32_t status = db_sda_prepare_stmt(
      &sda, "select srid from MDSYS.cs_srs where srid= :srid and wktext like 'GEOGCS%' ");
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, &found, sizeof found, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":srid", &srid, sizeof srid, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  int32_t result = 0;
  if (status == 0) {
    result = found != 0 ? 1 : 0;
  } else if (status != kNoData) {
    dberr(instance, db_sda_oci_error(&sda));
    result = -51;
  }
  db_sda_free(&sda);
  return result;
}

int32_t db_sqltype_is_lrs_geometry(DB_INSTANCE *instance, const char *owner, const char *table,
                                   const char *column, int32_t gtype)
{
  switch (gtype) {
  case 3301:
  case 3302:
  case 3303:
  case 3305:
  case 3306:
  case 3307:
    return 1;
  default:
    break;
  }
  DB_SDO_METADATA metadata{};
  const int32_t status =
      db_sqltype_select_sdo_geom_metadata(instance, owner, table, column, 0, &metadata);
  if (status == DB_SDO_METADATA_NOT_FOUND)
    return 0;
  if (status != 0)
    return status;
  return metadata.dimension_count > 2 && std::strcmp(metadata.dimensions[2].name, "M") == 0 ? 1 : 0;
}

int32_t S_is_spatialtype_view(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(
          &sda, "SELECT view_name FROM all_views WHERE owner = :owner AND view_name = :view_table");
      status != 0) {
    db_sda_free(&sda);
    return status;
  }
  char view[DB_TABLE_NAME_SIZE] = "";
  int32_t status =
      db_sda_define_by_pos(&sda, 1, view, sizeof view, SQLT_STR, nullptr, nullptr, nullptr);
  if (status == 0)
    status = bind_text(&sda, ":owner", layer->owner);
  if (status == 0)
    status = bind_text(&sda, ":view_table", layer->table);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 0) {
    layer->eflags |= DB_LAYER_VIEW;
  } else if (status == kNoData) {
    status = 0;
  } else {
    VLS_print_vlmerr(instance->log, 0, "S_is_spatialtype_view::OCI Exec/Fetch error (%d).\n",
                     db_sda_oci_error(&sda).code);
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
