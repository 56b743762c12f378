// Spatial reference rows through the server package vlm.layers_util.
#include "core/instance.h"
#include "core/package_call.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/srid_values.h"

namespace
{

constexpr int32_t kNoMatch = -1;

constexpr const char *kLockBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.lock_spatial_ref; :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr const char *kInsertBlock =
    "DECLARE spatial vlm.layers_util.spatial_record_t; BEGIN /* Velmor plsql */ spatial.srid := "
    ":srid; spatial.falsex := :falsex; spatial.falsey := :falsey; spatial.xyunits := :xyunits; "
    "spatial.falsez := :falsez; spatial.zunits := :zunits; spatial.falsem := :falsem; "
    "spatial.munits := :munits; spatial.srtext := :srtext; spatial.object_flags := "
    ":object_flags; vlm.layers_util.insert_spatial_ref (spatial);:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr const char *kUpdateSridBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.update_layer_srid (:layer_id,:srid); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

// The match by authority srid, then (for a miss) by text: a row this
// routine added for an authority srid carries none.
int32_t match(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid, int32_t auth_srid)
{
  const int32_t status = db_get_srid(instance, coordref, srid, auth_srid);
  if (status != kNoMatch || auth_srid <= 0)
    return status;
  return db_get_srid(instance, coordref, srid, 0);
}

int32_t insert_row(DB_INSTANCE *instance, const VL_COORDREF &coordref, int32_t srid)
{
  SridValues values(coordref);
  int32_t new_srid = srid;
  const DB_PACKAGE_BIND inputs[] = {
      {":srid", &new_srid, sizeof new_srid, SQLT_INT, nullptr, nullptr},
      {":falsex", &values.falsex, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsey", &values.falsey, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":xyunits", &values.xyunits, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsez", &values.falsez, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":zunits", &values.zunits, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsem", &values.falsem, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":munits", &values.munits, sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":srtext", values.srtext.data(), static_cast<int32_t>(values.srtext.size()), SQLT_CHR,
       nullptr, nullptr},
      {":object_flags", &values.object_flags, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
  };
  return db_package_call(instance, kInsertBlock, inputs, 10,
                         "Error executing stored procedure vlm.layers_util.insert_spatial_ref");
}

} // namespace

int32_t db_sp_get_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid,
                       int32_t auth_srid)
{
  if (match(instance, coordref, srid, auth_srid) == 0)
    return 0;
  if (int32_t status =
          db_package_call(instance, kLockBlock, nullptr, 0,
                          "Error executing stored procedure vlm.layers_util.lock_spatial_ref");
      status != 0) {
    return status;
  }
  // Another connection may have added the reference while this one waited.
  if (int32_t status = match(instance, coordref, srid, auth_srid); status != kNoMatch)
    return status;
  int32_t next = 0;
  if (int32_t status = db_srid_next(instance, &next); status != 0)
    return status;
  if (int32_t status = insert_row(instance, *coordref, next); status != 0)
    return status;
  *srid = next;
  return 0;
}

int32_t db_update_layer_srid(DB_INSTANCE *instance, int32_t layer_id, int32_t srid)
{
  int32_t layer = layer_id, new_srid = srid;
  const DB_PACKAGE_BIND inputs[] = {
      {":layer_id", &layer, sizeof layer, SQLT_INT, nullptr, nullptr},
      {":srid", &new_srid, sizeof new_srid, SQLT_INT, nullptr, nullptr},
  };
  return db_package_call(instance, kUpdateSridBlock, inputs, 2,
                         "Error executing stored procedure vlm.layers_util.update_layers_srid");
}
