// A layer's grid index rebuilt: the index table emptied, the feature
// envelopes read in arrays of 100 in fid order, converted to system units
// and inserted as index rows in arrays of 100, with commits along the way.
#include "layers/grid/index_rebuild.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"
#include "layers/grid/spatial_index_writes.h"
#include "vlm_dbspatial_index.h"
#include "vlm_dbtrans.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr int32_t kArray = 100;
constexpr int32_t kFeaturesPerCommit = 10000;
constexpr int32_t kRowsPerCommit = 2500;
constexpr int32_t kProgressEvery = 500;
constexpr int32_t kSnapshotTooOld = 1555;
constexpr int32_t kNoSuchTable = 942;
constexpr int32_t kNoSpatialIndex = -1;
constexpr int32_t kCoordinateOutOfRange = -139;
constexpr double kInt64Limit = 9223372036854775807.0;

// The rows waiting for one array insert.
struct InsertBatch {
  explicit InsertBatch(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &statement);
  }
  ~InsertBatch()
  {
    db_sda_free(&statement);
  }
  InsertBatch(const InsertBatch &) = delete;
  InsertBatch &operator=(const InsertBatch &) = delete;

  DB_SDA statement;
  int32_t prepared = 0;
  int32_t rows = 0;
  int32_t since_commit = 0;
  int32_t fids[kArray] = {};
  uint8_t values[6][kArray][DB_VARNUM_SLOT_SIZE] = {};
};

// The feature envelopes of one fetch.
struct FeatureRead {
  explicit FeatureRead(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &statement);
  }
  ~FeatureRead()
  {
    db_sda_free(&statement);
  }
  FeatureRead(const FeatureRead &) = delete;
  FeatureRead &operator=(const FeatureRead &) = delete;

  DB_SDA statement;
  int32_t fids[kArray] = {};
  double envelopes[4][kArray] = {};
};

int32_t oracle_failure(DB_INSTANCE *instance, DB_SDA *statement, const char *format)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(instance->log, 0, format, error.code);
  dberr(instance, error);
  return -51;
}

std::string index_table(DB_INSTANCE *instance, int32_t layer_id)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_spix_table_name(instance, layer_id, name);
  return name;
}

// "TRUNCATE TABLE <index table> REUSE STORAGE", the instance's error kept
// on success. 0; -20 without the table; -51.
int32_t delete_all_spix_recs(DB_INSTANCE *instance, int32_t layer_id)
{
  const VL_ERROR kept = instance->error;
  const std::string sql = "TRUNCATE TABLE " + index_table(instance, layer_id) + " REUSE STORAGE";
  const int32_t code = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (code == 0 || code == 1403) {
    instance->error = kept;
    return 0;
  }
  if (code == kNoSuchTable)
    return -20;
  VLS_print_vlmerr(instance->log, 0, "S_delete_all_spix_recs(%d) Error (%d)\n", layer_id, code);
  return -51;
}

// A failure after the table was emptied: the rows committed before are
// removed again, the failure kept.
int32_t undo(DB_INSTANCE *instance, int32_t layer_id, int32_t status)
{
  const VL_ERROR failure = instance->error;
  if (delete_all_spix_recs(instance, layer_id) == 0)
    DB_trans_updt_commit(instance);
  instance->error = failure;
  return status;
}

int32_t prepare_read(DB_INSTANCE *instance, FeatureRead &read, const std::string &sql)
{
  db_sda_free(&read.statement);
  db_sda_init(instance, &read.statement);
  read.statement.defines_requested = 5;
  if (int32_t status = db_sda_prepare_stmt(&read.statement, sql.c_str()); status != 0)
    return oracle_failure(instance, &read.statement, "DB_layer_generate_spix Error (%d)\n");
  int32_t status = db_sda_define_array_by_pos(&read.statement, 1, read.fids, sizeof(int32_t),
                                              SQLT_INT, nullptr, nullptr, sizeof(int32_t), nullptr);
  for (int32_t k = 0; k < 4 && status == 0; ++k) {
    status = db_sda_define_array_by_pos(&read.statement, k + 2, read.envelopes[k], sizeof(double),
                                        SQLT_FLT, nullptr, nullptr, sizeof(double), nullptr);
  }
  if (status != 0)
    return oracle_failure(instance, &read.statement, "DB_layer_generate_spix Error (%d)\n");
  return 0;
}

// A stored envelope in system units: truncated when unordered, else moved
// by the false origin and scaled. -139 for a value out of range.
int32_t to_system(const VL_COORDREF *coordref, const double stored[4], int64_t envelope[4])
{
  const bool ordered = stored[2] >= stored[0];
  for (int32_t k = 0; k < 4; ++k) {
    const double origin = k % 2 == 0 ? coordref->falseX : coordref->falseY;
    const double value =
        ordered ? std::trunc((stored[k] - origin) * coordref->xyUnits + 0.5) : std::trunc(stored[k]);
    if (!(std::fabs(value) < kInt64Limit))
      return kCoordinateOutOfRange;
    envelope[k] = static_cast<int64_t>(value);
  }
  return 0;
}

int32_t prepare_insert(DB_INSTANCE *instance, int32_t layer_id, InsertBatch &batch)
{
  const std::string sql = db_make_insert_spix_sql(index_table(instance, layer_id).c_str());
  batch.statement.binds_requested = 7;
  if (int32_t status = db_sda_prepare_stmt(&batch.statement, sql.c_str()); status != 0)
    return oracle_failure(instance, &batch.statement, "S_insert_spix_array Execute Error (%d)\n");
  static constexpr const char *kNames[6] = {":gx", ":gy", ":eminx", ":eminy", ":emaxx", ":emaxy"};
  int32_t status = db_sda_bind_by_name(&batch.statement, ":fid", batch.fids, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  for (int32_t k = 0; k < 6 && status == 0; ++k) {
    status = db_sda_bind_by_name(&batch.statement, kNames[k], batch.values[k], DB_VARNUM_SLOT_SIZE,
                                 SQLT_VNU, nullptr, nullptr);
  }
  if (status != 0)
    return oracle_failure(instance, &batch.statement, "S_insert_spix_array Execute Error (%d)\n");
  batch.prepared = 1;
  batch.since_commit = 0;
  return 0;
}

// Inserts the buffered rows as one array, committing every 2,500 rows.
int32_t execute_insert(DB_INSTANCE *instance, InsertBatch &batch)
{
  if (batch.rows == 0)
    return 0;
  if (db_sda_execute_stmt(&batch.statement, batch.rows, DB_EXEC_DEFAULT) != 0)
    return oracle_failure(instance, &batch.statement, "S_execute_insert Execute Error (%d)\n");
  batch.since_commit += batch.rows;
  batch.rows = 0;
  if (batch.since_commit >= kRowsPerCommit) {
    batch.since_commit = 0;
    return DB_trans_updt_commit(instance);
  }
  return 0;
}

// Buffers the rows of one feature, inserting whenever the array fills.
int32_t insert_feature(DB_INSTANCE *instance, int32_t layer_id, const int64_t sizes[3],
                       int32_t fid, const int64_t envelope[4], InsertBatch &batch)
{
  if (!batch.prepared)
    if (int32_t status = prepare_insert(instance, layer_id, batch); status != 0)
      return status;
  if (envelope[0] > envelope[2])
    return 0;
  std::vector<DB_SPIX_ROW> rows;
  if (int32_t status = db_grid_feature_rows(sizes, fid, envelope, &rows); status != 0)
    return status;
  for (const DB_SPIX_ROW &row : rows) {
    batch.fids[batch.rows] = static_cast<int32_t>(row.sp_fid);
    const int64_t values[6] = {row.gx, row.gy, row.eminx, row.eminy, row.emaxx, row.emaxy};
    for (int32_t k = 0; k < 6; ++k)
      db_int64_to_varnumber(values[k], batch.values[k][batch.rows]);
    if (++batch.rows == kArray)
      if (int32_t status = execute_insert(instance, batch); status != 0)
        return status;
  }
  return 0;
}

// Reads the feature table and inserts its rows; the number of features
// read in *total.
int32_t rebuild(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t quiet, int32_t *total)
{
  int64_t sizes[DB_GRID_LEVELS] = {};
  if (int32_t status = db_grid_sizes_to_system(layer->grid_sizes, layer->coordref, sizes);
      status != 0) {
    return status;
  }
  char feature_table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer->layer_id, feature_table);
  FeatureRead read(instance);
  InsertBatch batch(instance);
  if (int32_t status = prepare_read(instance, read, db_spix_rebuild_read_sql(feature_table, -1));
      status != 0) {
    return status;
  }
  int32_t seen = 0, last_fid = 0;
  for (bool first = true;; first = false) {
    int32_t status = first ? db_sda_execute_and_fetch(&read.statement, kArray)
                           : db_sda_fetch(&read.statement, kArray);
    if (status == kSnapshotTooOld) {
      if ((status = prepare_read(instance, read, db_spix_rebuild_read_sql(feature_table,
                                                                          last_fid))) != 0) {
        return status;
      }
      seen = 0;
      status = db_sda_execute_and_fetch(&read.statement, kArray);
    }
    if (status != 0 && status != 1403)
      return oracle_failure(instance, &read.statement, "DB_layer_generate_spix Error (%d)\n");
    const int32_t processed = db_sda_get_rpc(&read.statement);
    const int32_t rows = processed - seen;
    seen = processed;
    for (int32_t i = 0; i < rows; ++i) {
      const double stored[4] = {read.envelopes[0][i], read.envelopes[1][i], read.envelopes[2][i],
                                read.envelopes[3][i]};
      int64_t envelope[4];
      int32_t failure = to_system(layer->coordref, stored, envelope);
      if (failure == 0)
        failure = insert_feature(instance, layer->layer_id, sizes, read.fids[i], envelope, batch);
      if (failure != 0) {
        VLS_print_vlmerr(instance->log, 0,
                         failure == DB_GRID_TOO_SMALL
                             ? "Error (%d), Spatial Index grid is too small\nInserting Spatial "
                               "Index Records for layer %d\n"
                             : "Error (%d), Inserting Spatial Index Records for layer %d\n",
                         failure, layer->layer_id);
        return failure;
      }
      ++*total;
      if (!quiet && *total % kProgressEvery == 0)
        std::printf("Generated Spatial Index for %d feature(s)\n", *total);
      if (*total % kFeaturesPerCommit == 0)
        if (int32_t committed = DB_trans_updt_commit(instance); committed != 0) {
          VLS_print_vlmerr(instance->log, 0, "Error (%d), Performing incremental commit\n",
                           committed);
          return committed;
        }
    }
    if (rows > 0)
      last_fid = read.fids[rows - 1];
    if (rows < kArray || status == 1403)
      break;
  }
  if (int32_t status = execute_insert(instance, batch); status != 0)
    return status;
  if (int32_t committed = DB_trans_updt_commit(instance); committed != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error (%d), Performing commit\n", committed);
    return committed;
  }
  return 0;
}

} // namespace

std::string db_spix_rebuild_read_sql(const char *feature_table, int32_t last_fid)
{
  std::string sql = std::string("SELECT fid, eminx, eminy, emaxx, emaxy from ") + feature_table;
  if (last_fid >= 0)
    sql += " where fid > " + std::to_string(last_fid);
  return sql + " ORDER BY fid";
}

extern "C" VL_ERROR_CODE DB_layer_generate_spix(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                                int32_t quiet)
{
  db_clear_vlm_error(instance);
  if (!quiet)
    std::printf("Removing Old Spatial Index Records . . .\n");
  if (int32_t status = delete_all_spix_recs(instance, layer->layer_id); status != 0)
    return status;
  int32_t kind = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  if (int32_t status = VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0);
      status != 0) {
    return status;
  }
  if (kind == kNoSpatialIndex)
    return 0;
  int32_t total = 0;
  if (int32_t status = rebuild(instance, layer, quiet, &total); status != 0)
    return undo(instance, layer->layer_id, status);
  if (!quiet)
    std::printf("Generated Spatial Index for %d feature(s)\n", total);
  return 0;
}
