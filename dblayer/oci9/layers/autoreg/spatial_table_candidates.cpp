#include "layers/autoreg/spatial_table_candidates.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/held_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/names/object_names.h"
#include "core/oci_objects.h"
#include "core/layer_storage.h"
#include "layers/sdo/sdo_geometry_read.h"
#include "layers/sdo/sdo_metadata.h"

namespace
{

constexpr int32_t kPoints = 0x2;
constexpr int32_t kSimpleLines = 0x4;
constexpr int32_t kAutoRegistered = 0x20;
constexpr int32_t kAreas = 0x10;
constexpr int32_t kMultipart = 0x40000;
constexpr int32_t kNameLimit = 128;

bool plain(const char *name)
{
  return db_is_plain_identifier(name, kNameLimit);
}

} // namespace

bool S_check_for_f_table(DB_INSTANCE *instance, const char *owner, const char *table)
{
  if (table[0] == '\0' || table[1] == '\0')
    return false;
  for (const char *c = table + 1; *c; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c)))
      return false;
  }
  if (!plain(owner) || !plain(table))
    return false;
  const std::string sql = std::string("SELECT fid,numofpts,entity,eminx,eminy,emaxx,emaxy,eminz,"
                                      "emaxz,min_measure,max_measure,area,len,points FROM ") +
                          owner + "." + table;
  HeldSda probe(instance);
  if (int32_t status = db_sda_prepare_stmt(&probe.sda, sql.c_str()); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_check_for_f_table::OCI Parse error (%d).\n", status);
    return true;
  }
  return db_sda_execute_stmt(&probe.sda, 0, DB_EXEC_DESCRIBE_ONLY) == 0;
}

int32_t db_autoreg_flags_of_gtype(int32_t gtype, bool measured)
{
  int32_t flags = DB_LAYER_STORAGE_SDO | DB_LAYER_CAD | kAutoRegistered;
  if (gtype >= 3000 && gtype < 4000)
    flags |= measured ? DB_LAYER_MEASURED : DB_LAYER_3D;
  else if (gtype > 4000)
    flags |= DB_LAYER_3D | DB_LAYER_MEASURED;
  const int32_t type = gtype % 100;
  if (type == 1 || type == 5)
    flags |= kPoints;
  if (type == 2 || type == 6)
    flags |= kSimpleLines;
  if (type == 3 || type == 7)
    flags |= kAreas;
  if (type != 1)
    flags |= kMultipart;
  return flags;
}

int32_t S_get_geometry_type(DB_INSTANCE *instance, const char *owner, const char *table,
                            const char *column, int32_t *flags)
{
  if (!plain(owner) || !plain(table) || !plain(column))
    return -66;
  const std::string sql = std::string("SELECT ") + column + " FROM " + owner + "." + table +
                          " WHERE ROWNUM = 1";
  OCIType *geometry_type = nullptr;
  if (int32_t status = db_oci_get_tdo(instance, "MDSYS.SDO_GEOMETRY", &geometry_type);
      status != 0) {
    return status;
  }
  HeldSda query(instance);
  query.sda.defines_requested = 1;
  SDO_GEOMETRY *object = nullptr;
  SDO_GEOMETRY_ind *indicator = nullptr;
  int32_t status = db_sda_prepare_stmt(&query.sda, sql.c_str());
  if (status == 0) {
    status = db_sda_define_object_by_pos(&query.sda, 1, geometry_type,
                                         reinterpret_cast<void **>(&object), SQLT_NTY,
                                         reinterpret_cast<void **>(&indicator));
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&query.sda, 1);
  const int32_t ora = db_sda_oci_error(&query.sda).code;
  if (status == 1403 || ora == 942 || ora == 1403) {
    if (object)
      db_oci_free_object(instance, object);
    return DB_NO_SHAPES;
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_get_geometry_type::OCI Exec/Fetch error (%d).\n", ora);
    if (object)
      db_oci_free_object(instance, object);
    return -51;
  }
  DB_GEOMETRY_READ header{};
  status = db_oci_get_geom_info(instance, &header, object, indicator);
  int32_t gtype = 0;
  if (status == 0)
    status = db_oci_NUMBER_to_int(instance, &object->sdo_gtype, 1, &gtype);
  db_oci_free_object(instance, object);
  if (status == DB_NULL_GEOMETRY)
    return DB_NO_SHAPES;
  if (status != 0)
    return status;
  int32_t measured = 0;
  if (gtype >= 3000 && gtype < 4000) {
    measured = db_sqltype_is_lrs_geometry(instance, owner, table, column, gtype);
    if (measured < 0)
      return measured;
  }
  *flags = db_autoreg_flags_of_gtype(gtype, measured == 1);
  return 0;
}
