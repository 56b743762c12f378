#include "versions/upgrade/layers_table_migration.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/migration/direct_definitions.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dbms.h"
#include "vlm_errlog.h"

namespace
{

constexpr uint32_t kOldNormalized = 0x800000;
constexpr uint32_t kOldSdo = 0x02000000;
constexpr uint32_t kNormalized = 0x80000000;
constexpr uint32_t kBinary = 0x01000000;
constexpr uint32_t kSdo = 0x08000000;
constexpr int32_t kNoData = 1403;
constexpr int32_t kBadIdentifier = -322;
constexpr int32_t kTextSize = 1024;

constexpr const char *kSelect =
    "SELECT layer_id, description, gsize, gsize2, gsize3, minx, miny, maxx, maxy, minz, minm, "
    "maxz, maxm, eflags, table_name, owner, spatial_column, cdate, layer_config, "
    "optimal_array_size, stats_date, minimum_id, falsex, falsey, xyunits, falsez, zunits, "
    "falsem, munits, coord_ref_system";

// One fetched row of the old table.
struct OldRow {
  int32_t layer_id = 0;
  char description[64] = {};
  double grid[3] = {};
  double envelope[4] = {};
  double zm[4] = {}; // minz, minm, maxz, maxm
  int32_t eflags = 0;
  char table[160] = {};
  char owner[32] = {};
  char column[32] = {};
  int32_t cdate = 0;
  char config[32] = {};
  int32_t array_size = 0;
  int32_t stats_date = 0;
  int32_t minimum_id = 0;
  double origins[7] = {}; // falsex, falsey, xyunits, falsez, zunits, falsem, munits
  char text[kTextSize] = {};
  // Indicators of the columns that may be NULL.
  int16_t null_description = 0, null_zm[4] = {}, null_config = 0, null_array_size = 0,
          null_stats_date = 0, null_minimum_id = 0, null_text = 0;
};

bool checked_name(DB_INSTANCE *instance, const char *name)
{
  const std::string whole = name ? name : "";
  if (whole.empty() || whole.find('"') != std::string::npos)
    return false;
  const std::size_t dot = whole.find('.');
  const std::string parts[2] = {whole.substr(0, dot),
                                dot == std::string::npos ? "" : whole.substr(dot + 1)};
  if (parts[0].empty() || (dot != std::string::npos && parts[1].empty()))
    return false;
  for (const std::string &part : parts) {
    if (part.find('.') != std::string::npos || DB_check_identifier(instance, part.c_str()) != 0)
      return false;
  }
  return true;
}

int32_t define_all(DB_SDA *sda, OldRow &row)
{
  struct Define {
    void *buffer;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
  };
  const Define defines[] = {
      {&row.layer_id, sizeof row.layer_id, SQLT_INT, nullptr},
      {row.description, sizeof row.description, SQLT_STR, &row.null_description},
      {&row.grid[0], sizeof(double), SQLT_FLT, nullptr},
      {&row.grid[1], sizeof(double), SQLT_FLT, nullptr},
      {&row.grid[2], sizeof(double), SQLT_FLT, nullptr},
      {&row.envelope[0], sizeof(double), SQLT_FLT, nullptr},
      {&row.envelope[1], sizeof(double), SQLT_FLT, nullptr},
      {&row.envelope[2], sizeof(double), SQLT_FLT, nullptr},
      {&row.envelope[3], sizeof(double), SQLT_FLT, nullptr},
      {&row.zm[0], sizeof(double), SQLT_FLT, &row.null_zm[0]},
      {&row.zm[1], sizeof(double), SQLT_FLT, &row.null_zm[1]},
      {&row.zm[2], sizeof(double), SQLT_FLT, &row.null_zm[2]},
      {&row.zm[3], sizeof(double), SQLT_FLT, &row.null_zm[3]},
      {&row.eflags, sizeof row.eflags, SQLT_INT, nullptr},
      {row.table, sizeof row.table, SQLT_STR, nullptr},
      {row.owner, sizeof row.owner, SQLT_STR, nullptr},
      {row.column, sizeof row.column, SQLT_STR, nullptr},
      {&row.cdate, sizeof row.cdate, SQLT_INT, nullptr},
      {row.config, sizeof row.config, SQLT_STR, &row.null_config},
      {&row.array_size, sizeof row.array_size, SQLT_INT, &row.null_array_size},
      {&row.stats_date, sizeof row.stats_date, SQLT_INT, &row.null_stats_date},
      {&row.minimum_id, sizeof row.minimum_id, SQLT_INT, &row.null_minimum_id},
      {&row.origins[0], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[1], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[2], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[3], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[4], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[5], sizeof(double), SQLT_FLT, nullptr},
      {&row.origins[6], sizeof(double), SQLT_FLT, nullptr},
      {row.text, sizeof row.text, SQLT_STR, &row.null_text},
  };
  int32_t position = 1;
  for (const Define &d : defines) {
    if (db_sda_define_by_pos(sda, position++, d.buffer, d.size, d.type, d.indicator, nullptr,
                             nullptr) != 0) {
      return -51;
    }
  }
  return 0;
}

// The record and coordinate reference of a fetched row; a fresh coordinate
// reference per row so that no precision flag carries over.
void fill(const OldRow &row, VL_LAYERINFO *layer, VL_COORDREF *coordref, char *text)
{
  *coordref = VL_COORDREF{};
  std::snprintf(text, kTextSize, "%s", row.null_text == -1 ? "" : row.text);
  coordref->text = text;
  coordref->falseX = row.origins[0];
  coordref->falseY = row.origins[1];
  coordref->xyUnits = row.origins[2];
  coordref->falseZ = row.origins[3];
  coordref->zUnits = row.origins[4];
  coordref->falseM = row.origins[5];
  coordref->mUnits = row.origins[6];

  *layer = VL_LAYERINFO{};
  layer->layer_id = row.layer_id;
  std::snprintf(layer->description, sizeof layer->description, "%s",
                row.null_description == -1 ? "" : row.description);
  for (int i = 0; i < 3; ++i)
    layer->grid_sizes[i] = row.grid[i];
  layer->envelope = {row.envelope[0], row.envelope[1], row.envelope[2], row.envelope[3]};
  layer->zm_extent = {row.null_zm[0] == -1 ? 0 : row.zm[0], row.null_zm[1] == -1 ? 0 : row.zm[1],
                      row.null_zm[2] == -1 ? 0 : row.zm[2], row.null_zm[3] == -1 ? 0 : row.zm[3]};
  layer->eflags = static_cast<int32_t>(db_migrate_layer_flags(static_cast<uint32_t>(row.eflags)));
  std::snprintf(layer->table, sizeof layer->table, "%s", row.table);
  std::snprintf(layer->owner, sizeof layer->owner, "%s", row.owner);
  std::snprintf(layer->spatial_column, sizeof layer->spatial_column, "%s", row.column);
  layer->cdate = row.cdate;
  std::snprintf(layer->layer_config, sizeof layer->layer_config, "%s",
                row.null_config == -1 ? "" : row.config);
  layer->optimal_array_size = row.null_array_size == -1 ? 0 : row.array_size;
  layer->stats_date = row.null_stats_date == -1 ? 0 : row.stats_date;
  layer->minimum_id = 1;
  layer->coordref = coordref;
}

// The envelope of the layer's stored shapes replaces the old one when the
// layer has any; a failed computation keeps the old envelope.
void refresh_envelope(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  VL_ENVELOPE extent{9.223372036854775808e18, 9.223372036854775808e18, 0, 0};
  DB_layer_calculate_envelope(instance, layer, nullptr, nullptr, 0, &extent, nullptr, nullptr);
  if (extent.minx <= extent.maxx && extent.miny <= extent.maxy)
    layer->envelope = extent;
}

} // namespace

uint32_t db_migrate_layer_flags(uint32_t old_flags)
{
  uint32_t flags = old_flags;
  if (flags & kOldNormalized)
    flags = (flags & ~kOldNormalized) | kNormalized;
  else if (!(flags & kOldSdo))
    flags |= kBinary;
  if (flags & kOldSdo)
    flags = (flags & ~kOldSdo) | kSdo;
  return flags;
}

int32_t DB_layers_table_migrate(DB_INSTANCE *instance, const char *old_table)
{
  if (!checked_name(instance, old_table))
    return kBadIdentifier;
  const std::string sql = std::string(kSelect) + " FROM " + old_table + "\n";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 30;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  OldRow row;
  if (define_all(&sda, row) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  VL_LAYERINFO layer{};
  VL_COORDREF coordref{};
  char text[kTextSize] = {};
  int32_t status = 0;
  for (bool first = true;; first = false) {
    const int32_t result = first ? db_sda_execute_and_fetch(&sda, 1) : db_sda_fetch(&sda, 1);
    if (result == kNoData)
      break;
    if (result != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(&sda);
      VLS_print_vlmerr(instance->log, 0, "DB_layers_table_migrate OCI Execute/Fetch error (%d).\n",
                       error.code);
      dberr(instance, error);
      status = -51;
      break;
    }
    fill(row, &layer, &coordref, text);
    refresh_envelope(instance, &layer);
    if (DB_layers_def_insert(instance, &layer) != 0) {
      status = -51;
      break;
    }
  }
  db_sda_free(&sda);
  return status;
}
