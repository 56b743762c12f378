// Column statistics: the aggregates in one single-row query, then the
// distinct values.
#include <cstring>
#include <new>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/choice.h"
#include "versions/envelopes/envelope_exec.h"
#include "versions/envelopes/shape_sql.h"
#include "versions/statistics/distinct_values.h"
#include "versions/statistics/stats_query.h"
#include "vlm_dbstatistics.h"

namespace
{

constexpr int32_t kNullWithoutIndicator = 1405;

struct Aggregate {
  int32_t bit;
  const char *function;
  double VL_STATS::*field;
};
constexpr Aggregate kAggregates[] = {{DB_STATS_MIN, "min", &VL_STATS::min},
                                     {DB_STATS_AVERAGE, "avg", &VL_STATS::average},
                                     {DB_STATS_MAX, "max", &VL_STATS::max},
                                     {DB_STATS_STD_DEV, "stddev", &VL_STATS::std_dev}};
constexpr int32_t kFigures = DB_STATS_MIN | DB_STATS_AVERAGE | DB_STATS_MAX | DB_STATS_STD_DEV;

} // namespace

std::string db_stats_aggregate_list(const char *column, int32_t mask)
{
  std::string list;
  if (*column)
    for (const Aggregate &a : kAggregates)
      if (mask & a.bit)
        list += std::string(" ") + a.function + " (" + column + "),";
  if (mask & DB_STATS_COUNT)
    list += "count(*),";
  if (!list.empty())
    list.pop_back();
  return list;
}

namespace
{

int32_t aggregate_failure(DB_SDA *sda)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  switch (error.code) {
  case 932:
  case 997:
  case 1722:
    return DB_STATS_NOT_NUMERIC;
  case kNullWithoutIndicator:
    return 0;
  default:
    dberr(sda->instance, error);
    return -51;
  }
}

int32_t aggregates(DB_INSTANCE *instance, const char *column, int32_t mask,
                   const VL_SQL_CONSTRUCT *construct, StateFilter *filter, const VL_LOGINFO *log,
                   VL_STATS *stats)
{
  std::string sql = "select ";
  if (log && db_log_restricts_rows(filter, log)) {
    char hint[DB_QUALIFIED_NAME_SIZE * 4];
    db_make_logfile_data_index_hint(instance, log, hint);
    sql = std::string("select /*+ ORDERED ") + hint + " */ ";
  }
  const std::string list = db_stats_aggregate_list(column, mask);
  if (list.empty())
    return 0;
  sql += list;

  double values[4]{};
  int16_t nulls[4]{};
  DbStateLogValues binds{};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 5;
  sda.binds_requested = 3; // a state's two and a log file's
  int32_t status = db_stats_prepare_query(&sda, column, construct, filter, log, false, sql);
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t step = 0;
  int32_t position = 0;
  for (int32_t i = 0; step == 0 && i < 4; ++i)
    if (*column && (mask & kAggregates[i].bit))
      step = db_sda_define_by_pos(&sda, ++position, &values[i], sizeof(double), SQLT_FLT,
                                  &nulls[i], nullptr, nullptr);
  if (step == 0 && (mask & DB_STATS_COUNT))
    step = db_sda_define_by_pos(&sda, ++position, &stats->count, sizeof(int32_t), SQLT_INT,
                                nullptr, nullptr, nullptr);
  if (step == 0)
    step = db_bind_state_and_log(&sda, filter, &binds);
  if (step == 0)
    step = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (step != 0)
    status = aggregate_failure(&sda);
  if (status == 0)
    for (int32_t i = 0; i < 4; ++i)
      if (nulls[i] != -1)
        stats->*kAggregates[i].field = values[i];
  db_sda_free(&sda);
  return status;
}

int32_t calculate(DB_INSTANCE *instance, const char *column, int32_t mask,
                  const VL_SQL_CONSTRUCT *construct, const StateFilter *filter,
                  const VL_LOGINFO *log, int32_t max_distinct, int32_t *width, VL_STATS *stats)
{
  db_clear_vlm_error(instance);
  *stats = VL_STATS{};
  if (!construct)
    return -66;
  const char *name = column ? column : "";
  if (!*name && (mask & kFigures))
    return -38;
  StateFilter state = filter ? *filter : StateFilter{};
  try {
    if (int32_t status = aggregates(instance, name, mask, construct, &state, log, stats);
        status != 0) {
      return status;
    }
    if (!(mask & DB_STATS_DISTINCT))
      return 0;
    return db_stats_distinct_values(instance, name, construct, &state, log, max_distinct, width,
                                    &stats->distinct);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_calculate_stats(DB_INSTANCE *instance, const char *column,
                                                  int32_t mask, const VL_SQL_CONSTRUCT *construct,
                                                  int32_t max_distinct, int32_t *width,
                                                  VL_STATS *stats)
{
  return calculate(instance, column, mask, construct, nullptr, nullptr, max_distinct, width,
                   stats);
}

extern "C" VL_ERROR_CODE DB_table_calculate_stats_by_logfile(
    DB_INSTANCE *instance, const char *column, int32_t mask, const VL_SQL_CONSTRUCT *construct,
    const StateFilter *filter, const VL_LOGINFO *log, int32_t max_distinct, int32_t *width,
    VL_STATS *stats)
{
  return calculate(instance, column, mask, construct, filter, log, max_distinct, width, stats);
}

extern "C" void DB_stats_free_distinct(VL_STATS *stats)
{
  if (!stats)
    return;
  db_stats_free_distinct(stats->distinct);
  stats->distinct = nullptr;
}
