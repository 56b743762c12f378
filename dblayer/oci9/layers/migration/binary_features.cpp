// A layer's feature table rebuilt with the other points type: the new
// table "F<id>__BC" filled by fid ranges of 100, checked to hold every
// row, given the old table's grants, then put in the old one's place with
// its indexes. The old table is dropped only once its rows are all in the
// new one.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/ddl/table_copy_grants.h"
#include "layers/io_mode/layer_indexes.h"
#include "layers/io_mode/layer_keys.h"
#include "layers/migration/binary_conversion.h"
#include "layers/migration/conversion_statements.h"
#include "layers/storage/storage_sizes.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int64_t kFidBatch = 100;
constexpr int32_t kInvalidKeyword = -87;

using conversion::qualified;
using conversion::run;

// The keyword's feature-table storage clause, checked to be one clause.
int32_t storage_clause(DB_INSTANCE *instance, const VL_LAYERINFO *layer, std::string *clause)
{
  clause->clear();
  if (layer->layer_config[0] == '\0')
    return 0;
  auto config = std::make_unique<DB_LAYER_CONFIG>();
  if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
      status != 0) {
    return status;
  }
  const char *text = db_layer_config_clause(config.get(), config->F_STORAGE);
  if (!text)
    return 0;
  if (!db_is_single_storage_clause(text))
    return kInvalidKeyword;
  *clause = std::string(" ") + text;
  return 0;
}

int32_t create_new_table(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const std::string &table,
                         int32_t source_kind)
{
  const char *points = source_kind == DB_LAYER_STORAGE_BINARY ? "points BLOB" : "points LONG RAW";
  std::string clause;
  if (int32_t status = storage_clause(instance, layer, &clause); status != 0)
    return status;
  std::string sql = "CREATE TABLE " + table +
                    " (fid INTEGER NOT NULL, numofpts INTEGER NOT NULL, entity SMALLINT NOT NULL, "
                    "eminx FLOAT(64) NOT NULL, eminy FLOAT(64) NOT NULL, emaxx FLOAT(64) NOT "
                    "NULL, emaxy FLOAT(64) NOT NULL, eminz FLOAT(64) NULL, emaxz FLOAT(64) NULL, "
                    "min_measure FLOAT(64) NULL, max_measure FLOAT(64) NULL, area FLOAT(64) NOT "
                    "NULL, len FLOAT(64) NOT NULL, " +
                    points;
  if (layer->eflags & DB_LAYER_ANNOTATION)
    sql += ", anno_text VARCHAR(256) NULL";
  sql += ")" + clause;
  if (int32_t ora = 0; run(instance, sql, &ora) != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_create_new_feature_table(%s) Error(%d).\n", table.c_str(),
                     ora);
    return -51;
  }
  return 0;
}

// One number of one row: 0 with *value; 1 for NULL; -51 (recorded).
int32_t select_count(DB_INSTANCE *instance, const std::string &sql, double *value)
{
  int16_t indicator = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0 && (db_sda_define_by_pos(&sda, 1, value, sizeof *value, SQLT_FLT, &indicator,
                                           nullptr, nullptr) != 0 ||
                      db_sda_execute_and_fetch(&sda, 1) != 0)) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status == 0 && indicator == -1 ? 1 : status;
}

// Every row of the old table copied by fid ranges; an empty table copies
// nothing.
int32_t copy_rows(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const std::string &from,
                  const std::string &to, int32_t source_kind, int32_t commit_interval)
{
  double bounds[2] = {};
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t found = select_count(
        instance, std::string(i == 0 ? "SELECT MIN(fid) FROM " : "SELECT MAX(fid) FROM ") + from,
        &bounds[i]);
    if (found == 1)
      return 0;
    if (found != 0)
      return found;
  }
  const std::string columns = std::string("fid,numofpts,entity,eminx,eminy,emaxx,emaxy,eminz,"
                                          "emaxz,min_measure,max_measure,area,len") +
                              ((layer->eflags & DB_LAYER_ANNOTATION) ? ",anno_text" : "");
  const std::string points =
      source_kind == DB_LAYER_STORAGE_BINARY ? "TO_LOB(points)" : std::string("points");
  const std::string sql = "INSERT INTO " + to + " (" + columns + ",points) (SELECT " + columns +
                          "," + points + " FROM " + from + " WHERE fid >= :fid1 and fid <= :fid2)";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int64_t low = static_cast<int64_t>(bounds[0]);
  const int64_t last = static_cast<int64_t>(bounds[1]);
  int64_t high = 0;
  int32_t status = 0;
  if (db_sda_bind_by_name(&sda, ":fid1", &low, sizeof low, SQLT_INT, nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":fid2", &high, sizeof high, SQLT_INT, nullptr, nullptr) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  conversion::IntervalCommit commits(instance, commit_interval);
  for (; status == 0 && low <= last; low = high + 1) {
    high = std::min(low + kFidBatch - 1, last);
    if (db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) != 0) {
      dberr(instance, db_sda_oci_error(&sda));
      status = -51;
      break;
    }
    status = commits.add(sda.rows_processed);
  }
  db_sda_free(&sda);
  return status == 0 ? conversion::commit(instance) : status;
}

// 0 when both tables hold as many rows; -51 (recorded) otherwise.
int32_t same_row_count(DB_INSTANCE *instance, const std::string &from, const std::string &to)
{
  double counts[2] = {};
  const std::string *tables[] = {&from, &to};
  for (int32_t i = 0; i < 2; ++i)
    if (int32_t status = select_count(instance, "SELECT COUNT(*) FROM " + *tables[i], &counts[i]);
        status != 0) {
      return status < 0 ? status : -51;
    }
  if (counts[0] == counts[1])
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "S_convert_binary_features::%s holds %.0f rows of the %.0f of %s\n", to.c_str(),
                   counts[1], counts[0], from.c_str());
  return -51;
}

} // namespace

int32_t db_convert_binary_features(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                   int32_t source_kind, int32_t commit_interval)
{
  if (source_kind != DB_LAYER_STORAGE_BINARY && source_kind != DB_LAYER_STORAGE_BLOB)
    return DB_LAYER_STORAGE_INVALID;
  const std::string name = "F" + std::to_string(layer->layer_id);
  const std::string old_table = qualified(layer->owner, name);
  const std::string new_name = name + "__BC";
  const std::string new_table = qualified(layer->owner, new_name);
  if (int32_t status = create_new_table(instance, layer, new_table, source_kind); status != 0)
    return status;
  int32_t status = copy_rows(instance, layer, old_table, new_table, source_kind, commit_interval);
  if (status == 0)
    status = same_row_count(instance, old_table, new_table);
  if (status == 0)
    status = db_table_duplicate_grants(instance, name.c_str(), new_name.c_str(), 0);
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_convert_binary_features::Error inserting features (%d)\n",
                     status);
    db_transaction_rollback(instance);
    DB_table_drop(instance, new_table.c_str());
    return status;
  }
  if ((status = db_drop_primary_constraint(instance, layer->layer_id)) != 0 && status != -37)
    return status;
  if ((status = DB_table_drop(instance, old_table.c_str())) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_binary_feature::Error dropping existing feature table (%s) (%d)\n",
                     old_table.c_str(), status);
    db_transaction_rollback(instance);
    DB_table_drop(instance, new_table.c_str());
    return status;
  }
  // The rows live in the new table alone now: a failure leaves it named.
  if ((status = run(instance, "ALTER TABLE " + new_table + " RENAME TO " + name)) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_binary_features::Error renaming new feature table (%d)\n",
                     instance->error.ext_error);
    return status;
  }
  if ((status = DB_layer_enable_feat_indices(instance, layer->layer_id)) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_binary_features::Error creating new feature table indices (%d)\n",
                     status);
    return status;
  }
  return conversion::commit(instance);
}
