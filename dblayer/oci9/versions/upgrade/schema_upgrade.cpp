// The upgrade of an older schema's registered tables, layers and raster
// columns: their id sequences, the multiversioned views of releases before
// 81000 and the deletes keys of releases before 83000.
#include <strings.h>

#include <cstring>

#include "core/instance.h"
#include "layers/cache/layers_cache.h"
#include "layers/removal/layer_removal.h"
#include "versions/upgrade/deletes_key_upgrade.h"
#include "versions/upgrade/schema_upgrade_rules.h"
#include "versions/upgrade/upgrade_log.h"
#include "vlm_dbcounts.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbrasters.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbversions.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"

namespace
{

constexpr int32_t kSystemRowIds = 0x2;
constexpr int32_t kLayer = 0x4;
constexpr int32_t kMultiversioned = 0x8;
constexpr int32_t kRasterColumn = 0x40;
constexpr uint32_t kObjectColumnLayer = 0x08000000;
constexpr uint32_t kNormalizedLayer = 0x00800000;
constexpr uint32_t kRowIdMaximum = 2147483647;
constexpr int32_t kTableMissing = 942;

// What one registration's steps tell the scan.
enum class Next { Go, Stop };

struct Upgrade {
  DB_INSTANCE *instance;
  int32_t release;
  char user[DB_OWNER_NAME_SIZE + 1];
  int32_t status; // of the step that stopped the upgrade
};

bool table_missing(const Upgrade &u, int32_t status)
{
  return status == -51 && u.instance->error.ext_error == kTableMissing;
}

Next stop(Upgrade &u, int32_t status)
{
  u.status = status;
  return Next::Stop;
}

// The row-id sequence of a registration whose ids the system keeps; Go
// with *done set when its table is missing and the registration is done.
Next row_id_sequence(Upgrade &u, const VL_REGINFO &r, bool *done)
{
  *done = false;
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(u.instance, &r, name);
  const int32_t exists = DBS_sequence_exists(u.instance, name);
  if (exists == 0 && u.release >= 81000)
    return Next::Go;
  if (exists == 0) {
    S_printf_upgrade("Deleting existing sequence %s for table %s.%s (%d).\n", name, r.owner,
                     r.table_name, r.reg_id);
    if (int32_t status = DBS_sequence_delete(u.instance, name); status != 0) {
      S_printf_upgrade("Unable to delete existing sequence %s for table %s.%s (%d).\n  Error is "
                       "%d\n",
                       name, r.owner, r.table_name, r.reg_id, status);
      return stop(u, status);
    }
    DBS_registration_clear_rowids(u.instance, r.reg_id);
  } else if (exists != -400) {
    S_printf_upgrade("Error %d while testing the existence of sequence %s for table %s.%s (%d)\n",
                     exists, name, r.owner, r.table_name, r.reg_id);
    return stop(u, exists);
  }
  uint32_t largest = 0;
  if (int32_t status = DB_registered_table_get_max_rowid(u.instance, &r, &largest); status != 0) {
    if (table_missing(u, status)) {
      if (r.flags & kMultiversioned)
        S_printf_upgrade("Either %s.%s or %s.A%d not found.\n", r.owner, r.table_name, r.owner,
                         r.reg_id);
      else
        S_printf_upgrade("Table %s.%snot found.\n", r.owner, r.table_name);
      *done = true;
      return Next::Go;
    }
    S_printf_upgrade("Error %d in determining max row id (%s) for table %s.%s (%d)\n", status,
                     r.rowid_column, r.owner, r.table_name, r.reg_id);
    return stop(u, status);
  }
  const uint32_t start = db_upgrade_start_id(largest, r.minimum_id);
  const int32_t made = DBS_sequence_create(u.instance, name, start,
                                           db_upgrade_rowid_increment(r.owner, r.table_name),
                                           kRowIdMaximum, 0, DBS_SEQUENCE_DEFAULT_CACHE);
  if (made == 0 || made == -401) {
    S_printf_upgrade("Sequence %s successfully created for table %s.%s (%d) with a starting id of "
                     "%d.\n",
                     name, r.owner, r.table_name, r.reg_id, static_cast<int32_t>(start));
    return Next::Go;
  }
  S_printf_upgrade("Unable to create sequence %s for table %s.%s (%d), error = %d\n", name, r.owner,
                   r.table_name, r.reg_id, made);
  return stop(u, made);
}

Next layer_sequence(Upgrade &u, const VL_REGINFO &r)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(r.owner, r.table_name, table);
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status =
          DB_layer_get_info_by_table_name(u.instance, nullptr, table, nullptr, u.user, &layer);
      status != 0) {
    S_printf_upgrade("Unable to fetch layer description for table %s (%d), error = %d\n", table,
                     r.reg_id, status);
    return Next::Go;
  }
  const auto flags = static_cast<uint32_t>(layer->eflags);
  if (flags & kObjectColumnLayer) {
    S_printf_upgrade("Layer %s,%s (%d) is a spatial type layer, no sequence is required.\n",
                     layer->table, layer->spatial_column, layer->layer_id);
    return Next::Go;
  }
  if (flags & kNormalizedLayer) {
    S_printf_upgrade("Layer %s,%s (%d) is a normalized layer, no sequence is required.\n",
                     layer->table, layer->spatial_column, layer->layer_id);
    return Next::Go;
  }
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_layer_make_sequence_name(u.instance, layer, name);
  const int32_t exists = DBS_sequence_exists(u.instance, name);
  if (exists == 0) {
    S_printf_upgrade("Sequence %s for layer %s,%s (%d) already exists.\n", name, layer->table,
                     layer->spatial_column, layer->layer_id);
    return Next::Go;
  }
  if (exists != -400) {
    S_printf_upgrade("Error %d while testing the existence of sequence  %s for layer %s,%s (%d)\n",
                     exists, name, layer->table, layer->spatial_column, layer->layer_id);
    return stop(u, exists);
  }
  int32_t largest = 0;
  if (int32_t status = DB_layer_get_max_fid(u.instance, layer->layer_id, &largest); status != 0) {
    if (table_missing(u, status)) {
      S_printf_upgrade("Table %s.F%d not found.\n", layer->owner, layer->layer_id);
      return Next::Go;
    }
    S_printf_upgrade("Error %d in determining max FID for layer %s,%s (%d)\n", status, layer->table,
                     layer->spatial_column, layer->layer_id);
    return stop(u, status);
  }
  const uint32_t start = db_upgrade_start_id(static_cast<uint32_t>(largest), layer->minimum_id);
  const int32_t made =
      DBS_sequence_create(u.instance, name, start, 10, DBS_SEQUENCE_NO_MAXIMUM, 0, 100);
  if (made == 0 || made == -401) {
    S_printf_upgrade("Sequence %s successfully created for layer %s,%s (%d) with a starting id of "
                     "%d.\n",
                     name, layer->table, layer->spatial_column, layer->layer_id,
                     static_cast<int32_t>(start));
    return Next::Go;
  }
  S_printf_upgrade("Unable to create sequence %s for layer %s,%s (%d), error = %d\n", name,
                   layer->table, layer->spatial_column, layer->layer_id, made);
  return stop(u, made);
}

// The texts of one of a raster column's two sequences.
struct RasterSequence {
  int32_t kind;
  const char *exists;
  const char *test_failed;
  const char *table_missing;
  const char *largest_failed;
  const char *created;
  const char *create_failed;
};

constexpr RasterSequence kRasterSequences[] = {
    {DBS_RASTER_ID_SEQUENCE, "Sequence %s for raster column %s,%s (%d) already exists.\n",
     "Error %d while testing the existence of sequence %s for raster column %s,%s (%d)\n",
     "Table %s.VLM_RAS_%d not found.\n",
     "Error %d in determining max raster id for raster column %s,%s (%d)\n",
     "Sequence %s successfully created for raster column %s,%s (%d) with a starting id of %d.\n",
     "Unable to create sequence %s for raster column %s,%s (%d), error = %d\n"},
    {DBS_BAND_ID_SEQUENCE, "Raster band sequence %s for raster column %s,%s (%d) already exists.\n",
     "Error %d while testing the existence of raster band sequence %s for raster column %s,%s "
     "(%d)\n",
     "Table %s.VLM_BND_%d not found.\n",
     "Error %d in determining max raster band id for raster column %s,%s (%d)\n",
     "Raster abnd sequence %s successfully created for raster column %s,%s (%d) with a starting "
     "id of %d.\n",
     "Unable to create raster band sequence %s for raster column %s,%s (%d), error = %d\n"},
};

// Go with *skip set when the raster column's table is missing.
Next raster_sequence(Upgrade &u, const VL_RASCOLINFO &raster, const char *table,
                     const RasterSequence &texts, bool *skip)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_rastercolumn_make_sequence_name(u.instance, &raster, texts.kind, name);
  const int32_t id = raster.rastercolumn_id;
  const char *column = raster.raster_column;
  const int32_t exists = DBS_sequence_exists(u.instance, name);
  if (exists == 0) {
    S_printf_upgrade(texts.exists, name, table, column, id);
    return Next::Go;
  }
  if (exists != -400) {
    S_printf_upgrade(texts.test_failed, exists, name, table, column, id);
    return stop(u, exists);
  }
  uint32_t largest = 0;
  const int32_t status = texts.kind == DBS_RASTER_ID_SEQUENCE
                             ? DB_raster_get_max_id(u.instance, id, &largest)
                             : DB_rasterband_get_max_id(u.instance, id, &largest);
  if (status != 0) {
    if (table_missing(u, status)) {
      S_printf_upgrade(texts.table_missing, raster.owner, id);
      *skip = true;
      return Next::Go;
    }
    S_printf_upgrade(texts.largest_failed, status, table, column, id);
    return stop(u, status);
  }
  const uint32_t start = texts.kind == DBS_RASTER_ID_SEQUENCE
                             ? db_upgrade_start_id(largest, raster.minimum_id)
                             : largest + 1;
  const int32_t made = DBS_sequence_create(u.instance, name, start, 1, DBS_SEQUENCE_NO_MAXIMUM, 0,
                                           DBS_SEQUENCE_DEFAULT_CACHE);
  if (made == 0 || made == -401) {
    S_printf_upgrade(texts.created, name, table, column, id, static_cast<int32_t>(start));
    return Next::Go;
  }
  S_printf_upgrade(texts.create_failed, name, table, column, id, made);
  return stop(u, made);
}

Next raster_sequences(Upgrade &u, const VL_REGINFO &r)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(r.owner, r.table_name, table);
  VL_RASCOLINFO raster{};
  if (int32_t status =
          DB_rastercolumn_get_info_by_name(u.instance, nullptr, table, nullptr, u.user, &raster);
      status != 0) {
    S_printf_upgrade("Unable to fetch raster column description for table  %s (%d), error = %d\n",
                     table, r.reg_id, status);
    return Next::Go;
  }
  for (const RasterSequence &texts : kRasterSequences) {
    bool skip = false;
    if (raster_sequence(u, raster, table, texts, &skip) == Next::Stop)
      return Next::Stop;
    if (skip)
      return Next::Go;
  }
  return Next::Go;
}

Next upgrade_registration(Upgrade &u, const VL_REGINFO &r)
{
  S_printf_upgrade("Scan found %s.%s (%d): %s%s%s\n", r.owner, r.table_name, r.reg_id,
                   (r.flags & kSystemRowIds) ? "/ VLM-maintained row ids " : "",
                   (r.flags & kLayer) ? "/ Layer " : "",
                   (r.flags & kRasterColumn) ? "/ Raster Column " : "");
  const bool has_view = r.imv_view_name[0] != '\0';
  if (has_view) {
    S_printf_upgrade("Table %s.%s (%d) has multiversioned view %s.%s\n", r.owner, r.table_name,
                     r.reg_id, r.owner, r.imv_view_name);
  }
  const bool old_views = u.release < 81000;
  if (has_view && old_views) {
    if (int32_t status = DB_registered_table_delete_imv_view(u.instance, &r); status == 0)
      S_printf_upgrade("Successfully deleted MV-view %s.%s\n", r.owner, r.imv_view_name);
    else
      S_printf_upgrade("Error %d in deleting MV-view %s.%s\n", status, r.owner, r.imv_view_name);
  }
  bool table_gone = false;
  if (r.flags & kSystemRowIds) {
    if (row_id_sequence(u, r, &table_gone) == Next::Stop)
      return Next::Stop;
    if (table_gone)
      return Next::Go;
  }
  if (has_view && old_views) {
    if (int32_t status = DB_registered_table_create_imv_view(u.instance, &r); status != 0) {
      S_printf_upgrade("Error %d when recreating MV-view %s.%s for table %s.%s (%d)\n", status,
                       r.owner, r.imv_view_name, r.owner, r.table_name, r.reg_id);
      return stop(u, status);
    }
    S_printf_upgrade("Successfully recreated MV-view %s.%s for table %s.%s (%d)\n", r.owner,
                     r.imv_view_name, r.owner, r.table_name, r.reg_id);
  }
  if ((r.flags & kLayer) && layer_sequence(u, r) == Next::Stop)
    return Next::Stop;
  if ((r.flags & kRasterColumn) && raster_sequences(u, r) == Next::Stop)
    return Next::Stop;
  if ((r.flags & kMultiversioned) && u.release < 83000) {
    if (int32_t status = S_upgrade_deletes_constraint(u.instance, r); status == 0)
      S_printf_upgrade("Constraint %s.D%d_PK on deletes table %s.D%d successfully upgraded.\n",
                       r.owner, r.reg_id, r.owner, r.reg_id);
    else
      S_printf_upgrade("Error upgrading constraint on %s.D%d (%d)\n", r.owner, r.reg_id, status);
  }
  return Next::Go;
}

int32_t run_upgrade(Upgrade &u, int32_t global)
{
  DB_INSTANCE *instance = u.instance;
  if (global) {
    if (int32_t status = DB_check_special_privileges(instance, 1); status != 0) {
      S_printf_upgrade("Check for special privileges failed with error %d.\n", status);
      return status;
    }
    S_printf_upgrade("Successfully tested for required special privileges.\n");
  }
  int32_t layers = 0;
  if (int32_t status = DB_instance_get_layer_count(instance, &layers); status != 0) {
    S_printf_upgrade("Error %d in getting layer count for instance.\n", status);
    return status;
  }
  const int32_t slots = layers / 5 * 5 + 10;
  if (int32_t status = db_layers_cache_create(instance, slots); status != 0) {
    S_printf_upgrade("Error %d when trying to create layer cache for %d layers (rounded up).\n",
                     status, slots);
    return status;
  }
  S_printf_upgrade("Successfully created layer cache for %d layers (rounded up).\n", slots);
  if (int32_t status = DB_instance_get_current_user(instance, u.user); status != 0)
    return status;
  S_printf_upgrade("About to start scan of TABLES_REGISTRY.\n");
  VL_REGINFO registration{};
  for (int32_t first = 1;; first = 0) {
    const int32_t scanned = DB_registration_scan(instance, first, &registration);
    if (scanned == -4)
      return 0;
    if (scanned != 0)
      return scanned;
    if (!global && std::strcmp(registration.owner, u.user) != 0) {
      S_printf_upgrade("Not upgrading %s.%s (%d), not owner and not performing global upgrade.\n",
                       registration.owner, registration.table_name, registration.reg_id);
      continue;
    }
    if (upgrade_registration(u, registration) == Next::Stop)
      return u.status;
  }
}

} // namespace

uint32_t db_upgrade_start_id(uint32_t largest, uint32_t minimum_id)
{
  const uint32_t next = largest + 1;
  return next < minimum_id ? minimum_id : next;
}

int32_t db_upgrade_rowid_increment(const char *owner, const char *table)
{
  return strncasecmp(table, "TDB_", 4) == 0 && strcasecmp(owner, "VLM") == 0 ? 1 : 16;
}

extern "C" VL_ERROR_CODE DBS_upgrade(DB_INSTANCE *instance, int32_t global, VL_RELEASE release)
{
  S_create_upgrade_log(global, release);
  Upgrade upgrade{instance, release.release, {}, 0};
  const int32_t status = run_upgrade(upgrade, global);
  S_close_upgrade_log();
  return status;
}
