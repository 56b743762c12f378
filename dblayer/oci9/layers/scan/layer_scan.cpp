#include "layers/scan/layer_scan.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "gk_coordref.h"
#include "layers/access/table_access.h"
#include "layers/cache/layer_access.h"
#include "layers/records/layer_record_copy.h"
#include "layers/records/layer_rows.h"

namespace
{

// Rows a fetch brings: a long listing takes few round trips.
constexpr int32_t kBatch = 500;

// Builds the batch's rows into entries of their own.
int32_t build_entries(LayerScan *scan, const LayerFetchArrays &arrays, int32_t rows)
{
  for (int32_t row = 0; row < rows; ++row) {
    VL_LAYERINFO entry{};
    if (int32_t status = db_layer_record_ensure_coordref(&entry); status != 0) {
      GkCoordRefFree(entry.coordref);
      return status;
    }
    db_layer_from_fetch_row(arrays, row, &entry);
    try {
      // Doubling keeps the copies of a long listing linear.
      if (scan->layers.size() == scan->layers.capacity())
        scan->layers.reserve(std::max(scan->layers.size() * 2, scan->layers.size() + kBatch));
      scan->layers.push_back(entry);
    } catch (const std::bad_alloc &) {
      GkCoordRefFree(entry.coordref);
      return -12;
    }
  }
  return 0;
}

// Fetches every row of the prepared statement, kBatch at a time.
int32_t load_rows(DB_INSTANCE *instance, DB_SDA *sda, LayerScan *scan)
{
  LayerFetchArrays arrays{};
  if (int32_t status = db_layer_fetch_arrays_alloc(&arrays, kBatch); status != 0)
    return status;
  int32_t status = db_layer_fetch_arrays_define(sda, &arrays);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(sda));
    status = -51;
  }
  int32_t fetched = 0;
  for (bool first = true; status == 0; first = false) {
    const int32_t result =
        first ? db_sda_execute_and_fetch(sda, kBatch) : db_sda_fetch(sda, kBatch);
    if (result != 0 && result != 1403) {
      dberr(instance, db_sda_oci_error(sda));
      status = -51;
      break;
    }
    const int32_t rows = sda->rows_processed - fetched;
    fetched = sda->rows_processed;
    status = build_entries(scan, arrays, rows);
    if (result == 1403) {
      db_get_access_info_clear(instance);
      break;
    }
  }
  db_free_layers_buf(&arrays);
  return status;
}

// A new scan over `sql`, loaded with the privilege words.
int32_t start(DB_INSTANCE *instance, const char *sql)
{
  db_layer_scan_free(instance);
  auto *scan = new (std::nothrow) LayerScan{};
  if (!scan)
    return -12;
  instance->layer_scan = scan;
  db_instance_keep_release(instance, DB_PART_LAYER_SCAN, db_layer_scan_free);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = DB_LAYER_COLUMN_COUNT;
  int32_t status = db_sda_prepare_stmt(&sda, sql) == 0 ? 0 : -51;
  if (status == 0)
    status = load_rows(instance, &sda, scan);
  db_sda_free(&sda);
  if (status == 0)
    status = db_layer_scan_get_privileges(instance, scan);
  if (status != 0)
    db_layer_scan_free(instance);
  return status;
}

} // namespace

int32_t db_layer_next(DB_INSTANCE *instance, const char *sql, VL_LAYERINFO *layer)
{
  if (sql) {
    if (int32_t status = start(instance, sql); status != 0)
      return status;
  }
  LayerScan *scan = instance->layer_scan;
  if (!scan || scan->next >= static_cast<int32_t>(scan->layers.size())) {
    db_layer_scan_free(instance);
    return -4;
  }
  if (int32_t status = db_layer_record_ensure_coordref(layer); status != 0)
    return status;
  db_layer_record_copy(layer, &scan->layers[scan->next]);
  layer->privileges = 0;
  ++scan->next;
  return db_access_info_get(instance, nullptr, &layer);
}

int32_t db_layer_scan_start(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  const std::string sql = std::string(db_layer_read_head()) + " ORDER BY layer_id";
  return db_layer_next(instance, sql.c_str(), layer);
}

void db_layer_scan_free(DB_INSTANCE *instance)
{
  LayerScan *scan = instance->layer_scan;
  if (!scan)
    return;
  for (VL_LAYERINFO &entry : scan->layers)
    GkCoordRefFree(entry.coordref);
  delete scan;
  instance->layer_scan = nullptr;
}

bool db_layer_scan_holds_layers(DB_INSTANCE *instance)
{
  return instance->layer_scan && !instance->layer_scan->layers.empty();
}

extern "C" {

VL_ERROR_CODE DB_layer_first(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  return db_layer_scan_start(instance, layer);
}

VL_ERROR_CODE DB_layer_next(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  return db_layer_next(instance, nullptr, layer);
}

} // extern "C"
