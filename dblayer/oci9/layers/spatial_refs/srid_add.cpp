// A spatial reference row added by plain SQL under an exclusive lock of the
// table.
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/srid_values.h"

namespace
{

constexpr int32_t kNoMatch = -1;
constexpr int32_t kConnectionLost = -69;

bool connection_gone(const DB_INSTANCE *instance)
{
  return instance->error.ext_error == 3114 || instance->error.ext_error == 1092;
}

int32_t insert_row(DB_INSTANCE *instance, const VL_COORDREF &coordref, int32_t srid)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  const std::string sql =
      std::string("INSERT INTO ") + table +
      " (srid,falsex,falsey,xyunits,falsez,zunits,falsem,munits,object_flags,srtext) VALUES "
      "(:srid,:falsex,:falsey,:xyunits,:falsez,:zunits,:falsem,:munits,:object_flags,:srtext)";
  SridValues values(coordref);
  int32_t new_srid = srid;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 10;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    if (connection_gone(instance)) {
      instance->error.vlm_error = kConnectionLost;
      return kConnectionLost;
    }
    VLS_print_vlmerr(instance->log, 0, "db_find_srid() OCI oparse error: %s\n", sql.c_str());
    return status;
  }
  int32_t status =
      db_sda_bind_by_name(&sda, ":srid", &new_srid, sizeof new_srid, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_srid_bind_values(&sda, &values, false);
  if (status == 0 && db_sda_execute_nrows(&sda, 1) != 0) {
    VLS_print_vlmerr(instance->log, 0, "db_find_srid() OCI Execute error (%d).\n",
                     db_sda_oci_error(&sda).code);
    status = -51;
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

int32_t db_lock_table_exclusive(DB_INSTANCE *instance, const char *table)
{
  if (!table)
    return -65;
  if (!db_is_plain_object_name(table))
    return -66;
  const std::string sql = std::string("LOCK TABLE ") + table + " IN EXCLUSIVE MODE";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  const int32_t status = db_sda_execute_nrows(&sda, 1) == 0 ? 0 : -51;
  db_sda_free(&sda);
  return status;
}

int32_t db_find_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid)
{
  if (db_get_srid(instance, coordref, srid, 0) == 0)
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  if (int32_t status = db_lock_table_exclusive(instance, table); status != 0)
    return status;
  // Another connection may have added the reference while this one waited.
  if (int32_t status = db_get_srid(instance, coordref, srid, 0); status != kNoMatch)
    return status;
  int32_t next = 0;
  if (int32_t status = db_srid_next(instance, &next); status != 0)
    return status;
  if (int32_t status = insert_row(instance, *coordref, next); status != 0)
    return status;
  *srid = next;
  return 0;
}
