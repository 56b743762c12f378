// The exported spatial reference operations: each write takes the table
// lock through the package and commits, whatever its outcome.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "gk_coordref.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/sref_rows.h"
#include "query/spatial_refs/sref_blocks.h"
#include "vlm_dbspatialref.h"

namespace
{

constexpr int32_t kNoMatch = -1;
constexpr int32_t kAlreadyExists = -254;
constexpr int32_t kNotFound = -255;

void clear_ext_error(DB_INSTANCE *instance)
{
  instance->error.ext_error = 0;
}

// The write after the lock, committed in every case.
template <typename Write> int32_t locked_write(DB_INSTANCE *instance, Write write)
{
  int32_t status = db_sref_lock(instance);
  if (status == 0)
    status = write();
  db_transaction_commit(instance);
  return status;
}

// -254 with the srid of a row equal to a reference without an authority
// srid; 0 when a new row is to be made; the look-up's failure.
int32_t equal_row(DB_INSTANCE *instance, VL_SPATIALREF *reference)
{
  int32_t existing = 0;
  const int32_t found = db_get_srid(instance, reference->coordref, &existing, 0);
  if (found != 0 && found != kNoMatch)
    return found;
  if (found == 0 && reference->auth_srid == 0) {
    reference->srid = existing;
    return kAlreadyExists;
  }
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_spatial_ref_create(DB_INSTANCE *instance, VL_SPATIALREF *reference)
{
  clear_ext_error(instance);
  if (!reference || !reference->coordref)
    return -65;
  int32_t status = equal_row(instance, reference);
  if (status != 0)
    return status;
  return locked_write(instance, [&] {
    // Another connection may have added the reference while this one
    // waited for the lock.
    if (int32_t again = equal_row(instance, reference); again != 0)
      return again;
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_srid_table_name(table);
    int32_t highest = 0;
    const std::string sql = std::string("select max(srid) from ") + table;
    int32_t written = db_sref_select_count(instance, sql.c_str(), &highest);
    if (written != 0)
      return written;
    reference->srid = highest + 1;
    written = db_sref_insert(instance, reference);
    if (written != 0)
      reference->srid = 0;
    return written;
  });
}

VL_ERROR_CODE DB_spatial_ref_alter(DB_INSTANCE *instance, VL_SPATIALREF *reference)
{
  clear_ext_error(instance);
  if (!reference || !reference->coordref)
    return -65;
  if (int32_t status = db_sref_must_exist(instance, reference->srid); status != 0)
    return status;
  return locked_write(instance, [&] { return db_sref_update(instance, reference); });
}

VL_ERROR_CODE DB_spatial_ref_delete(DB_INSTANCE *instance, int32_t srid)
{
  clear_ext_error(instance);
  if (int32_t status = db_sref_must_exist(instance, srid); status != 0)
    return status;
  if (int32_t status = db_sref_must_be_unused(instance, srid); status != 0)
    return status;
  return locked_write(instance, [&] { return db_sref_delete_row(instance, srid); });
}

VL_ERROR_CODE DB_spatial_ref_get_info(DB_INSTANCE *instance, int32_t srid,
                                      VL_SPATIALREF *reference)
{
  clear_ext_error(instance);
  if (!reference)
    return -65;
  VL_SPATIALREF *rows = nullptr;
  int32_t count = 0;
  int32_t status = db_sref_query(instance, true, srid, &rows, &count);
  if (status == 0 && count == 0)
    status = kNotFound;
  if (status != 0) {
    db_sref_free_list(rows, count);
    return status;
  }
  if (reference->coordref)
    GkCoordRefFree(reference->coordref);
  *reference = rows[0];
  rows[0].coordref = nullptr;
  db_sref_free_list(rows, count);
  return 0;
}

VL_ERROR_CODE DB_spatial_ref_get_info_list(DB_INSTANCE *instance, VL_SPATIALREF **list,
                                           int32_t *count)
{
  clear_ext_error(instance);
  if (!list || !count)
    return -65;
  *list = nullptr;
  *count = 0;
  VL_SPATIALREF *rows = nullptr;
  int32_t taken = 0;
  if (int32_t status = db_sref_query(instance, false, 0, &rows, &taken); status != 0) {
    db_sref_free_list(rows, taken);
    return status;
  }
  *list = rows;
  *count = taken;
  return 0;
}

} // extern "C"
