// Distinct values counted from an ordered scan.
#include "versions/statistics/distinct_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "logfiles/choice.h"
#include "versions/envelopes/shape_sql.h"
#include "versions/statistics/stats_query.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kBudget = 20000;
constexpr int32_t kGrowth = 50;
constexpr int32_t kDateSize = 7;
constexpr int32_t kLongColumn = 997;
constexpr uint16_t kOracleChar = 96;
constexpr uint16_t kOracleDate = 12;
constexpr uint8_t kNationalForm = 2;

// How the column is fetched: its value type, the bytes of one value in the
// fetch buffer and the rows of one fetch.
struct Layout {
  int32_t type = 0;
  int32_t value_size = 0;
  int32_t rows = 0;
  uint16_t oracle_type = 0;
  int32_t width = 0; // characters of a text
};

bool text_type(int32_t type)
{
  return type == VL_STRING_TYPE || type == VL_NSTRING_TYPE;
}

int32_t choose_layout(const DB_PARAM_DESC &d, Layout *layout)
{
  if (d.data_type == DB_ORACLE_NUMBER) {
    if ((d.scale == 0 && d.precision > 0 && d.precision <= 9) || d.precision == 38)
      *layout = {VL_INT32_TYPE, 4, 5000, SQLT_INT, 0};
    else
      *layout = {VL_FLOAT64_TYPE, 8, 2500, SQLT_FLT, 0};
    return 0;
  }
  if (d.data_type == DB_ORACLE_VARCHAR2 || d.data_type == kOracleChar) {
    const int32_t width = d.data_size;
    const bool national = d.charset_form == kNationalForm;
    const int32_t size = (width + 1) * (national ? 2 : 1);
    *layout = {national ? VL_NSTRING_TYPE : VL_STRING_TYPE, size,
               std::max(1, kBudget / (width + 1)), SQLT_STR, width};
    return 0;
  }
  if (d.data_type == kOracleDate) {
    *layout = {VL_DATE_TYPE, kDateSize, 2857, SQLT_DAT, 0};
    return 0;
  }
  return DB_STATS_NO_DISTINCT;
}

int32_t compare_values(const Layout &layout, const uint8_t *a, const uint8_t *b)
{
  switch (layout.type) {
  case VL_INT32_TYPE: {
    int32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return x == y ? 0 : 1;
  }
  case VL_FLOAT64_TYPE: {
    double x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y ? 0 : 1;
  }
  case VL_STRING_TYPE:
    return std::strncmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b),
                        layout.width);
  case VL_NSTRING_TYPE: {
    const auto *x = reinterpret_cast<const uint16_t *>(a);
    const auto *y = reinterpret_cast<const uint16_t *>(b);
    for (int32_t i = 0; i < layout.width; ++i) {
      if (x[i] != y[i])
        return 1;
      if (x[i] == 0)
        return 0;
    }
    return 0;
  }
  default:
    return std::memcmp(a, b, kDateSize);
  }
}

// The entries and their text blocks, grown 50 entries at a time.
class DistinctList
{
public:
  DistinctList(VL_DISTINCT_STATS *list, const Layout &layout) : list_(list), layout_(layout) {}

  int32_t add(const uint8_t *value)
  {
    if (list_->count % kGrowth == 0)
      if (int32_t status = grow(); status != 0)
        return status;
    VL_DISTINCT_VALUE &entry = list_->values[list_->count++];
    entry.rows = 1;
    switch (layout_.type) {
    case VL_INT32_TYPE:
      std::memcpy(&entry.value.integer, value, 4);
      break;
    case VL_FLOAT64_TYPE:
      std::memcpy(&entry.value.number, value, 8);
      break;
    case VL_STRING_TYPE:
      std::memcpy(entry.value.text, value, layout_.width);
      entry.value.text[layout_.width] = '\0';
      break;
    case VL_NSTRING_TYPE:
      std::memcpy(entry.value.ntext, value, layout_.width * 2);
      entry.value.ntext[layout_.width] = 0;
      break;
    default:
      db_dbms_to_vlm_date(value, &entry.value.date);
    }
    return 0;
  }
  void count_again()
  {
    ++list_->values[list_->count - 1].rows;
  }

private:
  int32_t grow()
  {
    const int32_t capacity = list_->count + kGrowth;
    auto *values = static_cast<VL_DISTINCT_VALUE *>(
        std::realloc(list_->values, sizeof(VL_DISTINCT_VALUE) * capacity));
    if (!values)
      return -12;
    list_->values = values;
    if (!text_type(layout_.type))
      return 0;
    const std::size_t characters = static_cast<std::size_t>(layout_.width) + 1;
    const std::size_t unit = layout_.type == VL_NSTRING_TYPE ? 2 : 1;
    auto *block = static_cast<uint8_t *>(std::calloc(kGrowth, characters * unit));
    if (!block)
      return -12;
    for (int32_t i = 0; i < kGrowth; ++i) {
      uint8_t *slot = block + i * characters * unit;
      if (layout_.type == VL_STRING_TYPE)
        values[list_->count + i].value.text = reinterpret_cast<char *>(slot);
      else
        values[list_->count + i].value.ntext = reinterpret_cast<uint16_t *>(slot);
    }
    return 0;
  }

  VL_DISTINCT_STATS *list_;
  Layout layout_;
};

// The query's failure: a LONG column has no distinct values.
int32_t fetch_failure(DB_SDA *sda)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  if (error.code == kLongColumn)
    return DB_STATS_NO_DISTINCT;
  return db_stats_map_error(sda->instance, error);
}

int32_t count_values(DB_SDA *sda, const Layout &layout, int32_t max_distinct,
                     VL_DISTINCT_STATS *list)
{
  std::vector<uint8_t> buffer(static_cast<std::size_t>(layout.value_size) * layout.rows);
  std::vector<int16_t> nulls(layout.rows);
  std::vector<uint8_t> previous(layout.value_size);
  int32_t status = db_sda_define_array_by_pos(sda, 1, buffer.data(), layout.value_size,
                                              layout.oracle_type, nulls.data(), nullptr,
                                              layout.value_size, nullptr);
  if (status == 0 && layout.type == VL_NSTRING_TYPE)
    status = db_sda_set_define_unicode_attrs(sda->instance, sda, 1);
  if (status != 0)
    return fetch_failure(sda);
  DistinctList entries(list, layout);
  bool seen = false;
  int32_t done = 0;
  status = db_sda_execute_stmt(sda, layout.rows, DB_EXEC_DEFAULT);
  while (status == 0 || status == 1403) {
    const bool last = status == 1403 || sda->rows_processed - done < layout.rows;
    for (int32_t r = 0; r < sda->rows_processed - done; ++r) {
      if (nulls[r] == -1)
        continue;
      const uint8_t *value = buffer.data() + static_cast<std::size_t>(r) * layout.value_size;
      if (seen && compare_values(layout, value, previous.data()) == 0) {
        entries.count_again();
        continue;
      }
      if (max_distinct > 0 && list->count >= max_distinct)
        return DB_STATS_TRUNCATED;
      if (int32_t added = entries.add(value); added != 0)
        return added;
      std::memcpy(previous.data(), value, layout.value_size);
      seen = true;
    }
    done = sda->rows_processed;
    if (last)
      return 0;
    status = db_sda_fetch(sda, layout.rows);
  }
  return fetch_failure(sda);
}

} // namespace

void db_stats_free_distinct(VL_DISTINCT_STATS *list)
{
  if (!list)
    return;
  if (text_type(list->type) && list->values)
    for (int32_t first = 0; first < list->count; first += kGrowth)
      std::free(list->type == VL_STRING_TYPE ? static_cast<void *>(list->values[first].value.text)
                                               : list->values[first].value.ntext);
  std::free(list->values);
  std::free(list);
}

int32_t db_stats_distinct_values(DB_INSTANCE *instance, const char *column,
                                 const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                                 const VL_LOGINFO *log, int32_t max_distinct, int32_t *width,
                                 VL_DISTINCT_STATS **out)
{
  *out = nullptr;
  if (!column || !*column)
    return -38;
  auto *list = static_cast<VL_DISTINCT_STATS *>(std::calloc(1, sizeof(VL_DISTINCT_STATS)));
  if (!list)
    return -12;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = 0;
  try {
    std::string sql = "select ";
    if (log && db_log_restricts_rows(filter, log)) {
      char hint[DB_QUALIFIED_NAME_SIZE * 4];
      db_make_logfile_data_index_hint(instance, log, hint);
      sql = std::string("select /*+ ORDERED  ") + hint + " */ ";
    }
    sql += std::string(column) + " ";
    status = db_stats_prepare_query(&sda, column, construct, filter, log, true, sql);
    if (status == DB_STATS_NOT_NUMERIC)
      status = DB_STATS_NO_DISTINCT;
    DB_PARAM_DESC description{};
    Layout layout;
    if (status == 0 && (status = db_sda_describe_params(&sda, &description, 1)) != 0)
      status = db_stats_map_error(instance, db_sda_oci_error(&sda));
    if (status == 0)
      status = choose_layout(description, &layout);
    if (status == 0) {
      *width = description.data_size;
      list->type = layout.type;
      status = count_values(&sda, layout, max_distinct, list);
    }
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  db_sda_free(&sda);
  if (status != 0 && status != DB_STATS_TRUNCATED) {
    db_stats_free_distinct(list);
    return status;
  }
  *out = list;
  return status;
}
