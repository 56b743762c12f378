// A layer emptied: its feature and grid index tables truncated and the
// business table's spatial column set to NULL.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/business_table.h"
#include "layers/io_mode/layer_statement.h"
#include "layers/removal/layer_removal.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kVersioned = 0x8;
constexpr int32_t kNoData = 1403;
constexpr int32_t kResourceBusy = 54;
constexpr const char *kTrigger = "SPCOL_DEL_CASCADE";

int32_t truncate_table(DB_INSTANCE *instance, const char *table)
{
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(
      instance, std::string("truncate table ") + table + " reuse storage\n", &error);
  if (ora == 0 || ora == kNoData)
    return 0;
  if (ora == kResourceBusy)
    return DB_LAYER_IN_USE;
  dberr(instance, error);
  return -51;
}

// Truncation commits, which ends the locks: they are taken again before
// each table, so another session's use is still refused at once.
int32_t truncate_tables(DB_INSTANCE *instance, int32_t layer_id)
{
  char feature[DB_QUALIFIED_NAME_SIZE];
  char spix[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature);
  db_make_spix_table_name(instance, layer_id, spix);
  for (const char *table : {spix, feature}) {
    if (int32_t status = db_lock_layer_tables(instance, layer_id); status != 0)
      return status;
    if (int32_t status = truncate_table(instance, table); status != 0)
      return status;
  }
  return 0;
}

int32_t truncate_layer(DB_INSTANCE *instance, int32_t layer_id, const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  if (int32_t status = truncate_tables(instance, layer_id); status != 0)
    return status;
  const bool versioned = registration && (registration->flags & kVersioned);
  if (!versioned) {
    if (int32_t status = db_disable_user_trigger(instance, kTrigger, layer_id); status != 0)
      return status;
  }
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  if (int32_t status = DB_layer_null_spatial_column(instance, layer, registration, nullptr);
      status != 0) {
    return status;
  }
  if (!versioned && !(layer->eflags & DB_LAYER_LOAD_ONLY)) {
    if (int32_t status = db_enable_user_trigger(instance, kTrigger, layer_id); status != 0)
      return status;
  }
  if (db_transaction_commit(instance) != 0) {
    dberr(instance, db_oci_get_trans_error(instance));
    return -51;
  }
  return 0;
}

} // namespace

int32_t DB_layer_truncate(DB_INSTANCE *instance, int32_t layer_id,
                          const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer_id, &kind); status != 0)
    return status;
  switch (kind) {
  case DB_LAYER_STORAGE_BINARY:
  case DB_LAYER_STORAGE_WKB:
  case DB_LAYER_STORAGE_BLOB:
    return truncate_layer(instance, layer_id, registration);
  case DB_LAYER_STORAGE_SDO:
  case DB_LAYER_STORAGE_SQL_TYPE:
  case DB_LAYER_STORAGE_TOPOLOGY:
    return 0;
  default:
    return DB_LAYER_STORAGE_INVALID;
  }
}
