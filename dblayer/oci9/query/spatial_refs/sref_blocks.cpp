// Spatial reference rows written through vlm.sref_util.
#include "query/spatial_refs/sref_blocks.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/package_call.h"

namespace
{

constexpr const char *kEnd = ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                             ":sql_code := SQLCODE; :error_string := SQLERRM; END;";

std::string write_block(const char *procedure)
{
  return std::string(
             "DECLARE spatial vlm.sref_util.sref_record_t; BEGIN /* Velmor plsql */ "
             "spatial.falsex := :falsex; spatial.falsey := :falsey; spatial.xyunits := :xyunits; "
             "spatial.falsez := :falsez; spatial.zunits := :zunits; spatial.falsem := :falsem; "
             "spatial.munits := :munits; spatial.object_flags := :object_flags; spatial.srtext := "
             ":srtext; spatial.description := :description; spatial.auth_name := :auth_name; "
             "spatial.auth_srid := :auth_srid; spatial.srid := :srid; vlm.sref_util.") +
         procedure + " (spatial);" + kEnd;
}

const std::string kLockBlock =
    std::string("BEGIN /* Velmor plsql */ vlm.sref_util.lock_spatial_references; ") + kEnd;
const std::string kDeleteBlock = std::string("BEGIN /* Velmor plsql */ "
                                             "vlm.sref_util.delete_spatial_references (:sref_id); ") +
                                 kEnd;

constexpr int32_t kLockConflict = -49;
constexpr int32_t kConnectionLost = -69;
constexpr int32_t kNoPermission = -25;

// The values of a record as the write blocks bind them.
struct WriteValues {
  explicit WriteValues(const VL_SPATIALREF &reference)
      : srid(reference.srid), auth_srid(reference.auth_srid)
  {
    const VL_COORDREF &c = *reference.coordref;
    doubles[0] = c.falseX;
    doubles[1] = c.falseY;
    doubles[2] = c.xyUnits;
    doubles[3] = c.falseZ;
    doubles[4] = c.zUnits;
    doubles[5] = c.falseM;
    doubles[6] = c.mUnits;
    object_flags = static_cast<int32_t>(c.precisionFlags);
    srtext = c.text && c.text[0] ? c.text : "UNKNOWN";
    description.assign(reference.description, strnlen(reference.description,
                                                      sizeof reference.description - 1));
    auth_name.assign(reference.auth_name,
                     strnlen(reference.auth_name, sizeof reference.auth_name - 1));
  }
  int32_t srid, auth_srid, object_flags;
  double doubles[7];
  std::string srtext, description, auth_name;
};

int32_t write(DB_INSTANCE *instance, const VL_SPATIALREF *reference, const char *procedure)
{
  if (!reference || !reference->coordref)
    return -65;
  WriteValues v(*reference);
  const DB_PACKAGE_BIND inputs[] = {
      db_package_integer(":srid", &v.srid),
      {":falsex", &v.doubles[0], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsey", &v.doubles[1], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":xyunits", &v.doubles[2], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsez", &v.doubles[3], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":zunits", &v.doubles[4], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":falsem", &v.doubles[5], sizeof(double), SQLT_FLT, nullptr, nullptr},
      {":munits", &v.doubles[6], sizeof(double), SQLT_FLT, nullptr, nullptr},
      db_package_integer(":object_flags", &v.object_flags),
      db_package_text(":srtext", v.srtext.data()),
      db_package_text(":description", v.description.data()),
      db_package_text(":auth_name", v.auth_name.data()),
      db_package_integer(":auth_srid", &v.auth_srid),
  };
  const std::string message = std::string("Error executing stored procedure vlm.sref_util.") +
                              procedure;
  const int32_t status = db_package_call(instance, write_block(procedure).c_str(), inputs, 13,
                                         message.c_str());
  if (status == 0 || status == kNoPermission)
    return status;
  if (instance->error.ext_error == 3114 || instance->error.ext_error == 1092) {
    instance->error.vlm_error = kConnectionLost;
    return kConnectionLost;
  }
  return status;
}

} // namespace

int32_t db_sref_lock(DB_INSTANCE *instance)
{
  const int32_t status =
      db_package_call(instance, kLockBlock.c_str(), nullptr, 0,
                      "Error executing stored procedure vlm.sref_util.lock_spatial_references");
  if (status == 0)
    return 0;
  const int32_t code = std::abs(instance->error.ext_error);
  if (code == 54)
    return kLockConflict;
  if (code == 1403)
    return 0;
  return status;
}

int32_t db_sref_insert(DB_INSTANCE *instance, const VL_SPATIALREF *reference)
{
  const int32_t status = write(instance, reference, "insert_spatial_references");
  if (status != 0 && status != kNoPermission && status != kConnectionLost)
    VLS_print_vlmerr(instance->log, 0, "DB_spatial_ref_create() error: %s\n",
                     write_block("insert_spatial_references").c_str());
  return status;
}

int32_t db_sref_update(DB_INSTANCE *instance, const VL_SPATIALREF *reference)
{
  return write(instance, reference, "alter_spatial_references");
}

int32_t db_sref_delete_row(DB_INSTANCE *instance, int32_t srid)
{
  int32_t key = srid;
  const DB_PACKAGE_BIND inputs[] = {db_package_integer(":sref_id", &key)};
  return db_package_call(instance, kDeleteBlock.c_str(), inputs, 1,
                         "Error executing stored procedure vlm.sref_util.delete_spatial_references");
}
