// The privilege words of a layer scan: read once for all its layers, then
// the answer of the table-privilege reader while the scan is open.
#include <strings.h>

#include <memory>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/access/global_privileges.h"
#include "layers/access/privilege_words.h"
#include "layers/access/table_access.h"
#include "layers/scan/layer_scan.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr const char *kReceivedGrants =
    "SELECT DISTINCT owner, table_name, privilege FROM all_tab_privs_recd WHERE privilege IN "
    "('SELECT', 'UPDATE', 'INSERT', 'DELETE')";

struct GrantRows {
  char owners[kBatch][DB_OWNER_NAME_SIZE];
  char tables[kBatch][DB_TABLE_NAME_SIZE];
  char privileges[kBatch][DB_PRIVILEGE_NAME_SIZE];
};

// The entry a table's grants belong to, and whether the table is that
// layer's feature table; -1 for none. A feature table "F<id>" belongs to
// the layer with that id only when the layer's owner owns it.
int32_t entry_of(const LayerScan &scan, const char *owner, const char *table, bool *feature)
{
  const int32_t layer_id = db_feature_table_layer_id(table);
  *feature = layer_id >= 0;
  for (std::size_t i = 0; i < scan.layers.size(); ++i) {
    const VL_LAYERINFO &layer = scan.layers[i];
    if (strcasecmp(layer.owner, owner) != 0)
      continue;
    if (*feature ? layer.layer_id == layer_id : strcasecmp(layer.table, table) == 0)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void add_privilege(LayerScan *scan, const char *owner, const char *table, const char *privilege)
{
  bool feature = false;
  const int32_t entry = entry_of(*scan, owner, table, &feature);
  if (entry < 0)
    return;
  (feature ? scan->feature_privileges : scan->business_privileges)[entry] |=
      db_privilege_bit(privilege);
}

int32_t define_rows(DB_SDA *sda, GrantRows *rows)
{
  int32_t status = db_sda_define_array_by_pos(sda, 1, rows->owners, DB_OWNER_NAME_SIZE, SQLT_STR,
                                              nullptr, nullptr, DB_OWNER_NAME_SIZE, nullptr);
  if (status == 0) {
    status = db_sda_define_array_by_pos(sda, 2, rows->tables, DB_TABLE_NAME_SIZE, SQLT_STR, nullptr,
                                        nullptr, DB_TABLE_NAME_SIZE, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_array_by_pos(sda, 3, rows->privileges, DB_PRIVILEGE_NAME_SIZE, SQLT_STR,
                                        nullptr, nullptr, DB_PRIVILEGE_NAME_SIZE, nullptr);
  }
  return status;
}

// The grants the user received, 100 rows a fetch, into the words.
int32_t read_received_grants(DB_INSTANCE *instance, LayerScan *scan)
{
  const std::unique_ptr<GrantRows> rows(new (std::nothrow) GrantRows);
  if (!rows)
    return -12;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 3;
  int32_t status = db_sda_prepare_stmt(&sda, kReceivedGrants);
  if (status == 0 && define_rows(&sda, rows.get()) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  int32_t fetched = 0;
  for (bool first = true; status == 0; first = false) {
    const int32_t result =
        first ? db_sda_execute_and_fetch(&sda, kBatch) : db_sda_fetch(&sda, kBatch);
    if (result != 0 && result != 1403) {
      dberr(instance, db_sda_oci_error(&sda));
      status = -51;
      break;
    }
    for (int32_t row = 0; row < sda.rows_processed - fetched; ++row)
      add_privilege(scan, rows->owners[row], rows->tables[row], rows->privileges[row]);
    fetched = sda.rows_processed;
    if (result == 1403)
      break;
  }
  db_sda_free(&sda);
  return status == 0 ? 0 : -51;
}

} // namespace

int32_t db_layer_scan_get_privileges(DB_INSTANCE *instance, LayerScan *scan)
{
  const std::size_t count = scan->layers.size();
  try {
    scan->business_privileges.assign(count, 0);
    scan->feature_privileges.assign(count, 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  int32_t global = 0;
  if (int32_t status = db_global_privileges_once(instance, &global); status != 0)
    return status;
  if (global == DB_PRIVILEGE_ALL) {
    scan->business_privileges.assign(count, global);
    scan->feature_privileges.assign(count, global);
    return 0;
  }
  bool all_owned = true;
  for (std::size_t i = 0; i < count; ++i) {
    if (strcasecmp(scan->layers[i].owner, instance->user_name) == 0) {
      scan->business_privileges[i] = scan->feature_privileges[i] = DB_PRIVILEGE_ALL;
    } else {
      all_owned = false;
    }
  }
  return all_owned ? 0 : read_received_grants(instance, scan);
}

int32_t db_layer_scan_find_privileges(DB_INSTANCE *instance, const char *owner, const char *table)
{
  const LayerScan &scan = *instance->layer_scan;
  bool feature = false;
  const int32_t entry = entry_of(scan, owner, table, &feature);
  if (entry < 0)
    return 0;
  return (feature ? scan.feature_privileges : scan.business_privileges)[entry];
}
