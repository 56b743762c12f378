// Shapes of chosen kinds removed from a layer, and its highest feature id.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/io_mode/layer_statement.h"
#include "layers/removal/layer_removal.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kMultipart = 0x40000;
constexpr int32_t kMultipartOffset = 256;
constexpr int32_t kNoData = 1403;
constexpr int32_t kNullValue = 1405;

} // namespace

std::string db_entity_condition(int32_t mask)
{
  // Mask bits of the nil, point, line, simple line and area kinds, and
  // their stored entity codes.
  constexpr int32_t kinds[][2] = {{0x1, 0}, {0x2, 1}, {0x4, 2}, {0x8, 4}, {0x10, 8}};
  std::string codes;
  for (const auto &kind : kinds) {
    if (!(mask & kind[0]))
      continue;
    const std::string both = "entity = " + std::to_string(kind[1]) +
                             " OR entity = " + std::to_string(kind[1] + kMultipartOffset);
    codes = codes.empty() ? both : both + " OR " + codes;
  }
  std::string condition;
  if (mask & kMultipart)
    condition = "entity > " + std::to_string(kMultipartOffset) + (codes.empty() ? "" : " OR ");
  return condition + codes;
}

int32_t DB_layer_delete_feat_by_entity(DB_INSTANCE *instance, int32_t layer_id, int32_t mask)
{
  DB_instance_clear_xerr(instance);
  if (mask == 0)
    return 0;
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  if (layer->eflags & DB_LAYER_STORAGE_SDO)
    return db_sqltype_null_shapes_by_type(instance, layer, mask);
  const std::string condition = db_entity_condition(mask);
  if (condition.empty())
    return 0;
  char feature[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature);
  const std::string column = layer->spatial_column;
  const std::string sql = std::string("UPDATE ") + layer->owner + "." + layer->table + " SET " +
                          column + " = NULL   WHERE " + column + " IN (select fid from " +
                          feature + " WHERE " + condition + ")";
  DB_ORA_ERROR error;
  if (db_layer_execute(instance, sql, &error) != 0) {
    VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
    dberr(instance, error);
    return -51;
  }
  if (int32_t status = db_transaction_commit(instance); status != 0) {
    dberr(instance, db_oci_get_trans_error(instance));
    instance->error.vlm_error = status;
    return -51;
  }
  return 0;
}

int32_t DB_layer_get_max_fid(DB_INSTANCE *instance, int32_t layer_id, int32_t *max_fid)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer_id, &kind); status != 0)
    return status;
  if (kind != DB_LAYER_STORAGE_BINARY && kind != DB_LAYER_STORAGE_WKB &&
      kind != DB_LAYER_STORAGE_BLOB) {
    return DB_LAYER_STORAGE_INVALID;
  }
  char feature[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature);
  const std::string sql = std::string("SELECT MAX(FID) FROM ") + feature;
  int32_t value = 0;
  int16_t indicator = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, &value, sizeof value, SQLT_INT, &indicator, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  int32_t result = 0;
  if (status == 0 || status == kNoData) {
    *max_fid = status == 0 && indicator != -1 ? value : 0;
  } else {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == kNullValue) {
      *max_fid = 0;
    } else {
      VLS_print_vlmerr(instance->log, 0, "DB_get_layer_max_fid(%d) OCI Exec/Fet Error(%d)\n",
                       layer_id, error.code);
      dberr(instance, error);
      result = -51;
    }
  }
  db_sda_free(&sda);
  return result;
}
