// The match of a coordinate reference with the rows of SPATIAL_REFERENCES.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/srid_values.h"

namespace
{

constexpr int32_t kNoMatch = -1;

std::string match_sql(bool by_authority)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  return std::string("select srid from ") + table +
         " where falsex = :falsex and falsey = :falsey and xyunits = :xyunits and falsez = "
         ":falsez and zunits = :zunits and falsem = :falsem and munits = :munits and " +
         (by_authority ? "object_flags = :object_flags and auth_srid = :auth_srid"
                       : "srtext = :srtext and object_flags = :object_flags");
}

} // namespace

int32_t db_get_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid, int32_t auth_srid)
{
  const bool by_authority = auth_srid > 0;
  SridValues values(*coordref);
  int32_t authority = auth_srid;
  int32_t found = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 9;
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, match_sql(by_authority).c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status =
      db_sda_define_by_pos(&sda, 1, &found, sizeof found, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_srid_bind_values(&sda, &values, by_authority);
  if (status == 0 && by_authority) {
    status = db_sda_bind_by_name(&sda, ":auth_srid", &authority, sizeof authority, SQLT_INT,
                                 nullptr, nullptr);
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  status = db_sda_execute_and_fetch(&sda, 1);
  const int32_t rows = sda.rows_processed;
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if ((status == 0 || status == 1403) && rows > 0) {
    *srid = found;
    coordref->rangeFlags = 0;
    return 0;
  }
  if (status == 1403 || error.code == 1403 || error.code == 1405)
    return kNoMatch;
  dberr(instance, error);
  return -51;
}
