#include "core/dbms/dbms_release.h"

#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

struct Release {
  const char *prefix;
  int32_t code;
};

constexpr Release kReleases[] = {
    {"8.0.4", 1}, {"8.0.5", 2}, {"8.0.6", 3}, {"8.1.0", 4}, {"8.1.3", 5},
    {"8.1.5", 6}, {"8.1.6", 7}, {"8.1.7", 8}, {"8.2", 9},   {"9.0", 10},
    {"9.1", 11},  {"9.2", 12},  {"10.1", 13},
};

constexpr int32_t kVersionSize = 32;

} // namespace

int32_t db_dbms_release_code(const char *version)
{
  for (const Release &r : kReleases) {
    if (std::strncmp(version, r.prefix, std::strlen(r.prefix)) == 0)
      return r.code;
  }
  return 0;
}

int32_t db_get_dbms_release(DB_INSTANCE *instance, int32_t *code)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  char version[kVersionSize] = {};
  char compatibility[kVersionSize] = {};
  ub2 version_length = 0, compatibility_length = 0;
  int32_t status = db_sda_prepare_stmt(
      &sda, "BEGIN /* Velmor plsql */ dbms_utility.db_version (:version,:compatibility); END;");
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":version", version, kVersionSize, SQLT_CHR, nullptr,
                                 &version_length);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":compatibility", compatibility, kVersionSize, SQLT_CHR,
                                 nullptr, &compatibility_length);
  }
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status < 0) {
    if (sda.last_status != 0)
      dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  const int32_t rows = sda.rows_processed;
  db_sda_free(&sda);
  if (rows == 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_get_dbms_release:: Cannot determine DBMS release using "
                     "SDO_ADMIN.sdo_version function.\n");
    return -51;
  }
  version[version_length < kVersionSize ? version_length : kVersionSize - 1] = '\0';
  const int32_t found = db_dbms_release_code(version);
  if (found == 0) {
    VLS_print_vlmerr(
        instance->log, 0,
        "db_get_dbms_release:: Invalid Release (%s) Cannot determine DBMS release using "
        "SDO_ADMIN.sdo_version function.\n",
        version);
    return -51;
  }
  *code = found;
  return 0;
}
