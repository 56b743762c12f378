#include "versions/columns/uuid_rowid_fill.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/held_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/rows_by_uuid.h"
#include "vlm_uuid.h"

namespace
{

constexpr int32_t batch = 100;
constexpr int32_t rowid_size = 19;

struct GeneratorFree {
  void operator()(VL_UUIDGENERATOR *generator) const
  {
    VLS_UUID_free_generator(generator);
  }
};

int32_t record(DB_INSTANCE *instance, DB_SDA &sda)
{
  dberr(instance, db_sda_oci_error(&sda));
  return -51;
}

} // namespace

int32_t db_fill_uuids_by_rowid(DB_INSTANCE *instance, const char *table, const char *column)
{
  VL_UUIDGENERATOR *made = nullptr;
  if (int32_t status = VLS_UUID_create_generator(&made); status != 0)
    return status == -999 ? -13 : status;
  const std::unique_ptr<VL_UUIDGENERATOR, GeneratorFree> generator(made);
  char rowids[batch][rowid_size] = {};
  char uuids[batch][DB_UUID_STRIDE] = {};
  HeldSda rows(instance);
  rows.sda.defines_requested = 1;
  const std::string select = std::string("SELECT ROWID FROM ") + table;
  if (int32_t status = db_sda_prepare_stmt(&rows.sda, select.c_str()); status != 0)
    return status;
  if (db_sda_define_array_by_pos(&rows.sda, 1, rowids, rowid_size, SQLT_STR, nullptr, nullptr,
                                 rowid_size, nullptr) != 0) {
    return record(instance, rows.sda);
  }
  HeldSda update(instance);
  update.sda.binds_requested = 2;
  const std::string sql =
      std::string("UPDATE ") + table + " SET " + column + " = :uuid_val WHERE ROWID = :row_val";
  if (int32_t status = db_sda_prepare_stmt(&update.sda, sql.c_str()); status != 0)
    return status;
  if (db_sda_bind_by_name(&update.sda, ":row_val", rowids, rowid_size, SQLT_STR, nullptr,
                          nullptr) != 0 ||
      db_sda_bind_by_name(&update.sda, ":uuid_val", uuids, DB_UUID_STRIDE, SQLT_STR, nullptr,
                          nullptr) != 0) {
    return record(instance, update.sda);
  }
  int32_t handled = 0;
  int32_t status = db_sda_execute_and_fetch(&rows.sda, batch);
  for (bool last = false; !last; status = db_sda_fetch(&rows.sda, batch)) {
    if (status != 0 && status != 1403)
      return record(instance, rows.sda);
    last = status == 1403;
    const int32_t count = db_sda_get_rpc(&rows.sda) - handled;
    handled += count;
    if (count == 0)
      continue;
    for (int32_t row = 0; row < count; ++row) {
      int32_t one = 0;
      if (int32_t made_status = db_get_uuid(generator.get(), 1, &one, uuids[row]);
          made_status != 0) {
        return made_status;
      }
    }
    if (db_sda_execute_stmt(&update.sda, count, DB_EXEC_DEFAULT) < 0)
      return record(instance, update.sda);
  }
  return 0;
}
