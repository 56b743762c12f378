// The exclusive locks of a layer's tables, taken without waiting.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/io_mode/layer_statement.h"
#include "layers/removal/layer_removal.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kNoSuchTable = 942;
constexpr int32_t kNoData = 1403;
constexpr int32_t kResourceBusy = 54;

bool passed_over(int32_t ora)
{
  return ora == 0 || ora == kNoSuchTable || ora == kNoData;
}

} // namespace

int32_t db_lock_layer_tables(DB_INSTANCE *instance, int32_t layer_id)
{
  char feature[DB_QUALIFIED_NAME_SIZE];
  char spix[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature);
  db_make_spix_table_name(instance, layer_id, spix);
  DB_ORA_ERROR error;
  int32_t ora = db_layer_execute(
      instance, std::string("LOCK TABLE ") + feature + "," + spix + " IN EXCLUSIVE MODE NOWAIT",
      &error);
  if (ora == kResourceBusy)
    return DB_LAYER_IN_USE;
  if (!passed_over(ora)) {
    VLS_print_vlmerr(instance->log, 0, "S_lock_layer_tables Error(%d).\n", ora);
    dberr(instance, error);
    return -51;
  }
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  char business[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(layer, business);
  ora = db_layer_execute(
      instance, std::string("LOCK TABLE ") + business + " IN EXCLUSIVE MODE NOWAIT", &error);
  if (passed_over(ora))
    return 0;
  db_transaction_commit(instance);
  if (ora == kResourceBusy)
    return DB_LAYER_IN_USE;
  dberr(instance, error);
  return -51;
}
