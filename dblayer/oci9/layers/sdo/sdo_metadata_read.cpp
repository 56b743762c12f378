// The read of a geometry column's Oracle Spatial metadata row.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/oci_objects.h"
#include "core/ora_errors.h"
#include "layers/sdo/sdo_metadata.h"

namespace
{

constexpr int32_t kFirstViewRelease = 7; // Oracle 8.1.6
constexpr int32_t kFirstSridRelease = 8; // Oracle 8.1.7

struct Fetched {
  char table[DB_OWNER_NAME_SIZE];
  char column[DB_OWNER_NAME_SIZE];
  int32_t srid;
  int16_t srid_indicator;
  void *diminfo_indicator;
};

// Binds a name as a character string of its length.
int32_t bind_text(DB_SDA *sda, const char *name, const char *value)
{
  return db_sda_bind_by_name(sda, name, const_cast<char *>(value),
                             static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr, nullptr);
}

int32_t copy_dimensions(DB_INSTANCE *instance, DB_SDO_METADATA *metadata)
{
  int32_t size = 0;
  if (int32_t status = db_oci_get_collection_size(instance, metadata->diminfo, &size); status != 0)
    return status;
  std::memset(metadata->dimensions, 0, sizeof metadata->dimensions);
  metadata->dimension_count = size;
  for (int32_t i = 0; i < size && i < DB_SDO_MAX_DIMENSIONS; ++i) {
    boolean exists = 0;
    void *element = nullptr;
    void *indicator = nullptr;
    if (sword result = OCICollGetElem(instance->env, instance->err, metadata->diminfo, i, &exists,
                                      &element, &indicator);
        result != OCI_SUCCESS) {
      return result;
    }
    const auto *dimension = static_cast<const SDO_DIM_ELEMENT *>(element);
    const auto *null = static_cast<const SDO_DIM_ELEMENT_ind *>(indicator);
    DB_SDO_DIM_ELEMENT &out = metadata->dimensions[i];
    if (dimension->sdo_dimname && (!null || null->sdo_dimname != OCI_IND_NULL))
      db_oci_STRING_to_text(instance, out.name, sizeof out.name, dimension->sdo_dimname);
    db_oci_NUMBER_to_double(instance, &dimension->sdo_lb, &out.lower_bound);
    db_oci_NUMBER_to_double(instance, &dimension->sdo_ub, &out.upper_bound);
    db_oci_NUMBER_to_double(instance, &dimension->sdo_tolerance, &out.tolerance);
  }
  return 0;
}

} // namespace

int32_t db_sqltype_select_sdo_geom_metadata(DB_INSTANCE *instance, const char *owner,
                                            const char *table, const char *column, int32_t release,
                                            DB_SDO_METADATA *metadata)
{
  if (release == 0) {
    if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
      return status;
  }
  char user[DB_USER_NAME_SIZE];
  DB_instance_get_current_user(instance, user);
  const bool own = strcasecmp(owner, user) == 0;
  const char *source = release < kFirstViewRelease ? "SDO_GEOM_METADATA"
                       : own                       ? "USER_SDO_GEOM_METADATA"
                                                   : "ALL_SDO_GEOM_METADATA";
  const bool with_srid = release >= kFirstSridRelease;
  const std::string sql = std::string("SELECT table_name,column_name,diminfo ") +
                          (with_srid ? ",srid" : "") + " FROM " + source + "             WHERE " +
                          (own ? "" : "OWNER = :owner_name AND ") +
                          "TABLE_NAME = :table_name AND COLUMN_NAME = :column_name";

  OCIType *tdo = nullptr;
  if (int32_t status = db_oci_get_tdo(instance, "MDSYS.SDO_DIM_ARRAY", &tdo); status != 0)
    return status;
  metadata->diminfo = nullptr;
  if (int32_t status = db_oci_new_object(instance, tdo, OCI_TYPECODE_VARRAY,
                                         reinterpret_cast<void **>(&metadata->diminfo));
      status != 0) {
    db_oci_free_object(instance, tdo);
    return status;
  }
  auto release_objects = [&] {
    const int32_t freed = db_oci_free_object(instance, metadata->diminfo);
    metadata->diminfo = nullptr;
    const int32_t type_freed = db_oci_free_object(instance, tdo);
    return freed != 0 ? freed : type_freed;
  };

  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 4;
  sda.binds_requested = own ? 2 : 3;
  Fetched fetched{};
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    db_sda_free(&sda);
    release_objects();
    return status;
  }
  status = db_sda_define_by_pos(&sda, 1, fetched.table, sizeof fetched.table, SQLT_STR, nullptr,
                                nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 2, fetched.column, sizeof fetched.column, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_define_object_by_pos(&sda, 3, tdo, reinterpret_cast<void **>(&metadata->diminfo),
                                    SQLT_NTY, &fetched.diminfo_indicator);
  if (status == 0 && with_srid)
    status = db_sda_define_by_pos(&sda, 4, &fetched.srid, sizeof fetched.srid, SQLT_INT,
                                  &fetched.srid_indicator, nullptr, nullptr);
  if (status == 0 && !own)
    status = bind_text(&sda, ":owner_name", owner);
  if (status == 0)
    status = bind_text(&sda, ":table_name", table);
  if (status == 0)
    status = bind_text(&sda, ":column_name", column);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    release_objects();
    VLS_print_vlmerr(instance->log, 0, "db_sqltype_select_sdo_geom_metadata Bind Error (%d)\n",
                     error.code);
    return -51;
  }
  status = db_sda_execute_and_fetch(&sda, 1);
  db_sda_free(&sda);
  if (status != 0) {
    if (status != 1403) {
      VLS_print_vlmerr(instance->log, 0,
                       "Table %s column %s does not exist in the local SDO_GEOM_METADATA table\n",
                       table, column);
    }
    release_objects();
    metadata->srid = 0;
    return DB_SDO_METADATA_NOT_FOUND;
  }
  metadata->srid = with_srid && fetched.srid_indicator != -1 ? fetched.srid : 0;
  std::snprintf(metadata->owner, sizeof metadata->owner, "%s", owner);
  std::memcpy(metadata->table_name, fetched.table, sizeof fetched.table);
  std::memcpy(metadata->column_name, fetched.column, sizeof fetched.column);
  status = copy_dimensions(instance, metadata);
  const int32_t freed = release_objects();
  return status != 0 ? status : freed;
}
