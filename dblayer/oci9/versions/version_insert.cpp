// A version row written directly, as the set-up writes the DEFAULT version.
#include <cstdio>
#include <cstring>

#include "core/direct_insert.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kVersionExists = -177;
constexpr int32_t kLastAttempt = 256;

// The name of the attempt n (from 1) after a clash: the record's name and
// a two-character suffix.
void attempt_name(const char *name, int32_t n, char *out, int32_t size)
{
  if (n <= 99)
    std::snprintf(out, size, "%s%02d", name, n);
  else if (n <= 159)
    std::snprintf(out, size, "%s%02x", name, 16 * ((n - 100) / 6) + (n - 100) % 6 + 10);
  else if (n <= 255)
    std::snprintf(out, size, "%s%02x", name, n);
  else
    std::snprintf(out, size, "%s00", name);
}

struct Indicators {
  int16_t description;
  int16_t parent_name;
  int16_t parent_owner;
  int16_t parent_version_id;
};

int32_t bind_text(DB_SDA *sda, const char *name, const char *value, int16_t *indicator)
{
  return db_sda_bind_by_name(sda, name, const_cast<char *>(value),
                             static_cast<int32_t>(std::strlen(value)), SQLT_CHR, indicator,
                             nullptr);
}

int32_t bind_version(DB_SDA *sda, VL_VERSIONINFO *version, char *name, int32_t name_size,
                     Indicators *null)
{
  null->description = version->description[0] ? 0 : -1;
  null->parent_name = version->parent_name[0] ? 0 : -1;
  null->parent_owner = version->parent_owner[0] ? 0 : -1;
  null->parent_version_id = version->parent_version_id ? 0 : -1;
  // The name goes as a terminated text, so that a suffix added after a
  // clash is sent whole.
  int32_t status = db_sda_bind_by_name(sda, ":name", name, name_size, SQLT_STR, nullptr, nullptr);
  if (status == 0)
    status = bind_text(sda, ":owner", version->owner, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":version_id", &version->version_id, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":status", &version->access, sizeof(uint32_t), SQLT_UIN,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":state_id", &version->state_id, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = bind_text(sda, ":description", version->description, &null->description);
  if (status == 0)
    status = bind_text(sda, ":parent_name", version->parent_name, &null->parent_name);
  if (status == 0)
    status = bind_text(sda, ":parent_owner", version->parent_owner, &null->parent_owner);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":parent_version_id", &version->parent_version_id,
                                 sizeof(int32_t), SQLT_INT, &null->parent_version_id, nullptr);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_versions_def_insert(DB_INSTANCE *instance,
                                                const VL_VERSIONINFO *version, int32_t unique_name,
                                                char *name)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 9;
  if (int32_t status = db_sda_prepare_stmt(
          &sda, "INSERT INTO VLM.versions (name,                         owner,                  "
                "       version_id,                         status,                         "
                "state_id,                         description,                         "
                "parent_name,                         parent_owner,                         "
                "parent_version_id,                         creation_time)                 VALUES "
                "(:name,                         :owner,                         :version_id,      "
                "                   :status,                         :state_id,                 "
                "        :description,                         :parent_name,                   "
                "      :parent_owner,                         :parent_version_id,              "
                "           SYSDATE)");
      status != 0) {
    db_sda_free(&sda);
    return db_direct_insert_prepare_failed(instance, status,
                                           "DB_version_def_insert OCI oparse error.\n");
  }
  // The record is only read; the binds take its fields' addresses.
  VL_VERSIONINFO values = *version;
  char base[sizeof values.name + 1] = {};
  std::memcpy(base, values.name, sizeof values.name);
  const int32_t name_size = static_cast<int32_t>(sizeof values.name) + 2;
  std::snprintf(name, name_size, "%s", base);
  Indicators null{};
  int32_t status = bind_version(&sda, &values, name, name_size, &null);
  for (int32_t attempt = 1; status == 0; ++attempt) {
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
    if (status == 0) {
      db_sda_free(&sda);
      db_transaction_commit(instance);
      return 0;
    }
    if (db_sda_oci_error(&sda).code != 1 || !unique_name)
      break;
    if (attempt > kLastAttempt) {
      db_sda_free(&sda);
      return kVersionExists;
    }
    attempt_name(base, attempt, name, name_size);
    status = 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  VLS_print_vlmerr(instance->log, 0,
                   "DB_version_def_insert() OCI Exec error (%d).\nversion_name   = \"%s\"\nowner  "
                   "        = \"%s\"\nstatus         = %x\nstate_id       = %d\ndescription =  = "
                   "\"%s\"\n",
                   error.code, name, values.owner, values.access, values.state_id,
                   values.description);
  dberr(instance, error);
  db_sda_free(&sda);
  return -51;
}
