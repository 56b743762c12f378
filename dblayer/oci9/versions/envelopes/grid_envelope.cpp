// The grid index path of a layer's extent.
#include "versions/envelopes/grid_envelope.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"
#include "shape/gks_units.h"
#include "vlm_error.h"

namespace
{

constexpr int32_t kInvalidCoordinate = -139;
constexpr int64_t kLevelMask = 16777215;
constexpr int64_t kLevel3Mask = 33554431;
constexpr int64_t kMaximumSystem = 9007199254740992; // 2^53
constexpr int32_t kVarnumSize = 24;

struct Slot {
  int64_t minx = INT64_MAX, miny = INT64_MAX, maxx = -INT64_MAX, maxy = -INT64_MAX;
};

struct Level {
  std::string condition;
  int64_t cell_size;
  int64_t mask;
};

// One level's lowest and highest cells into its slot; no rows leave it.
int32_t level_envelope(DB_INSTANCE *instance, const std::string &sql, const Level &level,
                       Slot *slot)
{
  constexpr const char *kFetchError = "S_spix_get_envelope() Fetch Error (%d)\n";
  constexpr const char *kDefineError = "S_spix_get_envelope() OCI Define Error(%d).\n";
  uint8_t cells[4][kVarnumSize]{};
  int16_t nulls[4]{};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 4;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  for (int32_t i = 0; status == 0 && i < 4; ++i)
    status = db_sda_define_by_pos(&sda, i + 1, cells[i], kVarnumSize, SQLT_VNU, &nulls[i], nullptr,
                                  nullptr);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, kDefineError, error.code);
    dberr(instance, error);
    db_sda_free(&sda);
    return -51;
  }
  status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0)
    status = db_envelope_statement_failure(&sda, kFetchError);
  db_sda_free(&sda);
  if (status != 0 || nulls[0] == -1 || nulls[1] == -1 || nulls[2] == -1 || nulls[3] == -1)
    return status;
  int64_t value[4];
  for (int32_t i = 0; i < 4; ++i) {
    if (!db_varnumber_to_int64(cells[i], &value[i]))
      return kInvalidCoordinate;
    value[i] &= level.mask;
  }
  slot->minx = level.cell_size * value[0];
  slot->miny = level.cell_size * value[1];
  slot->maxx = std::min(level.cell_size * (value[2] + 1), kMaximumSystem);
  slot->maxy = std::min(level.cell_size * (value[3] + 1), kMaximumSystem);
  return 0;
}

int32_t to_plane(const VL_COORDREF *c, double origin, int64_t system, double *plane)
{
  return VLS_map_shape_error_to_vlm(
      GksValueToPlane(origin, c->xyUnits, c->xyRound, c->xyHalf, system, plane));
}

} // namespace

int32_t db_grid_layer_envelope(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               DbLayerExtent *extent)
{
  extent->minz = extent->maxz = 0.0;
  const VL_COORDREF *coordref = layer->coordref;
  if (!coordref)
    return -66;
  int64_t sizes[DB_GRID_LEVELS];
  if (int32_t status = db_grid_sizes_to_system(layer->grid_sizes, coordref, sizes); status != 0)
    return status;
  const std::string id = std::to_string(layer->layer_id);
  const std::string head = "SELECT /*+ INDEX(S" + id + " S" + id +
                           "_IX1) */  MIN(GX),MIN(GY),MAX(GX),MAX(GY) FROM " + layer->owner + ".S" +
                           id + " WHERE ";
  std::vector<Level> levels{{"gx < 16777216", sizes[0], kLevelMask}};
  if (layer->grid_sizes[1] > 0) {
    levels.push_back({"gx >= 16777216 and gx < 33554432", sizes[1], kLevelMask});
    if (layer->grid_sizes[2] > 0)
      levels.push_back({"gx >= 33554432 ", sizes[2], kLevel3Mask});
  }
  Slot result;
  for (const Level &level : levels) {
    Slot slot;
    if (int32_t status = level_envelope(instance, head + level.condition, level, &slot);
        status != 0) {
      return status;
    }
    result.minx = std::min(result.minx, slot.minx);
    result.miny = std::min(result.miny, slot.miny);
    result.maxx = std::max(result.maxx, slot.maxx);
    result.maxy = std::max(result.maxy, slot.maxy);
  }
  VL_ENVELOPE &e = extent->envelope;
  int32_t status = to_plane(coordref, coordref->falseX, result.minx, &e.minx);
  if (status == 0)
    status = to_plane(coordref, coordref->falseY, result.miny, &e.miny);
  if (status == 0)
    status = to_plane(coordref, coordref->falseX, result.maxx, &e.maxx);
  if (status == 0)
    status = to_plane(coordref, coordref->falseY, result.maxy, &e.maxy);
  return status;
}
