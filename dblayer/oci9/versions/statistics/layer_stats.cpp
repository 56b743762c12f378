// Shape statistics of a layer, read from its feature table one row a
// fetch.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <new>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "versions/envelopes/envelope_exec.h"
#include "versions/envelopes/shape_sql.h"
#include "vlm_dblayers.h"
#include "vlm_dbstatistics.h"

namespace
{

constexpr int32_t kUnsupported = -210;
constexpr int32_t kNoSuchStorage =
    static_cast<int32_t>(0x80000000) | DB_LAYER_STORAGE_SDO | DB_LAYER_STORAGE_TOPOLOGY;

// One feature row.
struct FeatureRow {
  int32_t fid, entity, points;
  double minx, miny, maxx, maxy, area, length;
};

// The counter of a shape kind; null for a kind not counted.
int32_t *kind_counter(VL_LAYER_STATS *s, int32_t entity)
{
  switch (entity) {
  case 0:
    return &s->NILs;
  case 1:
    return &s->POINTs;
  case 0x101:
    return &s->MultiPOINTs;
  case 2:
    return &s->LINEs;
  case 0x102:
    return &s->MultiLINEs;
  case 4:
    return &s->SIMPLE_LINEs;
  case 0x104:
    return &s->MultiSIMPLE_LINEs;
  case 8:
    return &s->AREAs;
  case 0x108:
    return &s->MultiAREAs;
  default:
    return nullptr;
  }
}

bool is_area(int32_t entity)
{
  return entity == 8 || entity == 0x108;
}

bool is_line(int32_t entity)
{
  return entity == 2 || entity == 0x102 || entity == 4 || entity == 0x104;
}

// Running sums and the counts of the kinds each average is over.
struct Sums {
  double points = 0, area = 0, length = 0;
  int32_t counted = 0, areas = 0, measured = 0;
};

void add_row(const FeatureRow &row, VL_LAYER_STATS *s, Sums *sums)
{
  s->minFid = std::min(s->minFid, row.fid);
  s->maxFid = std::max(s->maxFid, row.fid);
  ++s->TotalFeatures;
  int32_t *counter = kind_counter(s, row.entity);
  if (!counter)
    return;
  ++*counter;
  s->bounds.minx = std::min(s->bounds.minx, row.minx);
  s->bounds.miny = std::min(s->bounds.miny, row.miny);
  s->bounds.maxx = std::max(s->bounds.maxx, row.maxx);
  s->bounds.maxy = std::max(s->bounds.maxy, row.maxy);
  s->minPoints = std::min(s->minPoints, row.points);
  s->maxPoints = std::max(s->maxPoints, row.points);
  sums->points += row.points;
  ++sums->counted;
  if (is_area(row.entity)) {
    s->minArea = std::min(s->minArea, row.area);
    s->maxArea = std::max(s->maxArea, row.area);
    sums->area += row.area;
    ++sums->areas;
  }
  if (is_area(row.entity) || is_line(row.entity)) {
    s->minLength = std::min(s->minLength, row.length);
    s->maxLength = std::max(s->maxLength, row.length);
    sums->length += row.length;
    ++sums->measured;
  }
}

void finish(const Sums &sums, VL_LAYER_STATS *s)
{
  if (s->TotalFeatures == 0) {
    s->minFid = s->minPoints = 0;
    s->bounds.minx = s->bounds.miny = 0;
    s->minArea = s->maxArea = s->minLength = s->maxLength = 0;
    return;
  }
  // Each average over the features of the kinds it concerns.
  if (sums.counted > 0)
    s->averagePoints = sums.points / sums.counted;
  if (sums.areas > 0)
    s->averageArea = sums.area / sums.areas;
  if (sums.measured > 0)
    s->averageLength = sums.length / sums.measured;
  if (sums.areas == 0)
    s->minArea = s->maxArea = 0;
  if (sums.measured == 0)
    s->minLength = s->maxLength = 0;
  if (sums.counted == 0)
    s->minPoints = 0;
}

int32_t read_rows(DB_INSTANCE *instance, const char *sql, const StateFilter *filter,
                  VL_LAYER_STATS *s)
{
  FeatureRow row{};
  Sums sums;
  DbStateLogValues binds{};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 9;
  sda.binds_requested = db_state_and_log_bind_count(instance, filter);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  int32_t *integers[] = {&row.fid, &row.entity, &row.points};
  double *numbers[] = {&row.minx, &row.miny, &row.maxx, &row.maxy, &row.area, &row.length};
  for (int32_t i = 0; status == 0 && i < 3; ++i)
    status = db_sda_define_by_pos(&sda, i + 1, integers[i], sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  for (int32_t i = 0; status == 0 && i < 6; ++i)
    status = db_sda_define_by_pos(&sda, i + 4, numbers[i], sizeof(double), SQLT_FLT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_bind_state_and_log(&sda, filter, &binds);
  if (status != 0) {
    if (instance->error.vlm_error == 0)
      dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status < 0 && status != -51 ? status : -51;
  }
  for (status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT); status == 0;
       status = db_sda_fetch(&sda, 1))
    add_row(row, s, &sums);
  if (status == 1403) {
    finish(sums, s);
    status = 0;
  } else {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, "DB_layer_get_stats() Fetch Error(%d)\n", error.code);
    dberr(instance, error);
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_layer_get_stats_by_logfile(DB_INSTANCE *instance, int32_t layer_id,
                                                       const VL_SQL_CONSTRUCT *construct,
                                                       const StateFilter *filter,
                                                       const VL_LOGINFO *log, VL_LAYER_STATS *stats)
{
  db_clear_vlm_error(instance);
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  if (layer->eflags & kNoSuchStorage)
    return kUnsupported;
  StateFilter state = filter ? *filter : StateFilter{};
  try {
    DbShapeSql sql;
    if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::LAYER_STATS, layer,
                                           construct, &state, log, nullptr, &sql);
        status != 0) {
      return status;
    }
    *stats = VL_LAYER_STATS{};
    stats->layer_id = layer_id;
    stats->minFid = stats->minPoints = INT_MAX;
    stats->bounds = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    stats->minArea = stats->minLength = DBL_MAX;
    return read_rows(instance, sql.text.c_str(), &state, stats);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_layer_get_stats(DB_INSTANCE *instance, int32_t layer_id,
                                            VL_LAYER_STATS *stats)
{
  return DB_layer_get_stats_by_logfile(instance, layer_id, nullptr, nullptr, nullptr, stats);
}
