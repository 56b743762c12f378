// The fetcher of storage keyword rows from VLM.DBTUNE.
#include "dbtune/dbtune_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <strings.h>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"

namespace
{

constexpr int32_t kBatch = 100;

struct Batch {
  char keywords[kBatch][DB_DBTUNE_KEYWORD_SIZE];
  char parameters[kBatch][DB_DBTUNE_PARAMETER_SIZE];
  char configs[kBatch][DB_DBTUNE_CONFIG_SIZE];
  int16_t config_nulls[kBatch];
};

// A copy in a zeroed block of its length and two bytes.
char *copy_text(const char *text)
{
  const std::size_t length = std::strlen(text);
  auto *copy = static_cast<char *>(std::calloc(length + 2, 1));
  if (copy)
    std::memcpy(copy, text, length);
  return copy;
}

int32_t grow(DB_DBTUNE_ROW_LIST *rows, int32_t added)
{
  const std::size_t size = sizeof(char *) * static_cast<std::size_t>(rows->count + added);
  char ***arrays[] = {&rows->keyword, &rows->parameter_name, &rows->config_string};
  for (char ***array : arrays) {
    auto *grown = static_cast<char **>(std::realloc(*array, size));
    if (!grown)
      return -12;
    for (int32_t i = rows->count; i < rows->count + added; ++i)
      grown[i] = nullptr;
    *array = grown;
  }
  return 0;
}

int32_t take_batch(DB_DBTUNE_ROW_LIST *rows, const Batch &batch, int32_t added)
{
  if (added <= 0)
    return 0;
  if (grow(rows, added) != 0)
    return -12;
  for (int32_t i = 0; i < added; ++i) {
    const int32_t row = rows->count + i;
    rows->keyword[row] = copy_text(batch.keywords[i]);
    rows->parameter_name[row] = copy_text(batch.parameters[i]);
    rows->config_string[row] = copy_text(batch.config_nulls[i] == -1 ? "" : batch.configs[i]);
    if (!rows->keyword[row] || !rows->parameter_name[row] || !rows->config_string[row]) {
      rows->count += i + 1; // frees what this batch copied too
      return -12;
    }
  }
  rows->count += added;
  return 0;
}

int32_t define_batch(DB_SDA *sda, Batch *batch)
{
  int32_t status =
      db_sda_define_array_by_pos(sda, 1, batch->keywords, DB_DBTUNE_KEYWORD_SIZE, SQLT_STR, nullptr,
                                 nullptr, DB_DBTUNE_KEYWORD_SIZE, nullptr);
  if (status == 0) {
    status =
        db_sda_define_array_by_pos(sda, 2, batch->parameters, DB_DBTUNE_PARAMETER_SIZE, SQLT_STR,
                                   nullptr, nullptr, DB_DBTUNE_PARAMETER_SIZE, nullptr);
  }
  if (status == 0) {
    status =
        db_sda_define_array_by_pos(sda, 3, batch->configs, DB_DBTUNE_CONFIG_SIZE, SQLT_STR,
                                   batch->config_nulls, nullptr, DB_DBTUNE_CONFIG_SIZE, nullptr);
  }
  return status;
}

int32_t bind_text(DB_SDA *sda, const char *name, char *text)
{
  return db_sda_bind_by_name(sda, name, text, static_cast<int32_t>(std::strlen(text)), SQLT_CHR,
                             nullptr, nullptr);
}

// Orders the rows by keyword in byte order, as Oracle's binary sort does,
// whatever collation the server sorted them in; rows of one keyword keep
// their order.
void sort_by_keyword(DB_DBTUNE_ROW_LIST *rows)
{
  std::vector<int32_t> order(static_cast<std::size_t>(rows->count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [rows](int32_t a, int32_t b) {
    return std::strcmp(rows->keyword[a], rows->keyword[b]) < 0;
  });
  for (char **array : {rows->keyword, rows->parameter_name, rows->config_string}) {
    std::vector<char *> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      sorted[i] = array[order[i]];
    std::copy(sorted.begin(), sorted.end(), array);
  }
}

} // namespace

void db_free_dbtune_rows(DB_DBTUNE_ROW_LIST *rows)
{
  for (int32_t i = 0; i < rows->count; ++i) {
    std::free(rows->keyword[i]);
    std::free(rows->parameter_name[i]);
    std::free(rows->config_string[i]);
  }
  std::free(rows->keyword);
  std::free(rows->parameter_name);
  std::free(rows->config_string);
  *rows = DB_DBTUNE_ROW_LIST{};
}

int32_t db_fetch_dbtune_rows(DB_INSTANCE *instance, const char *keyword,
                             const char *default_keyword, DB_DBTUNE_ROW_LIST *rows,
                             DB_DBTUNE_FETCH_MODE mode)
{
  *rows = DB_DBTUNE_ROW_LIST{};
  char upper[DB_DBTUNE_KEYWORD_SIZE + 1] = {};
  std::snprintf(upper, sizeof upper, "%.*s", DB_DBTUNE_KEYWORD_SIZE, keyword ? keyword : "");
  UPPERCASE(instance, upper, sizeof upper);
  char defaults[DB_DBTUNE_KEYWORD_SIZE + 1] = {};
  std::snprintf(defaults, sizeof defaults, "%.*s", DB_DBTUNE_KEYWORD_SIZE,
                default_keyword ? default_keyword : "");
  const bool is_default = strcasecmp(upper, defaults) == 0;

  const char *where = "";
  int32_t binds = 0;
  bool bind_keyword = false, bind_default = false;
  if (mode == DBTUNE_FETCH_ALL) {
  } else if (mode == DBTUNE_FETCH_KEYWORD || is_default) {
    where = "WHERE  keyword = :upper_lyr_keyword";
    binds = 1, bind_keyword = true;
  } else if (upper[0] == '\0') {
    where = "WHERE  keyword = :default_keyword";
    binds = 1, bind_default = true;
  } else {
    where = "WHERE  keyword = :upper_lyr_keyword  OR keyword = :default_keyword";
    binds = 2, bind_keyword = bind_default = true;
  }
  char sql[256];
  if (mode == DBTUNE_FETCH_ALL) {
    std::snprintf(sql, sizeof sql,
                  "SELECT keyword, parameter_name, config_string FROM %s.dbtune order by keyword",
                  DB_SYSTEM_OWNER);
  } else {
    std::snprintf(sql, sizeof sql,
                  "SELECT keyword, parameter_name, config_string FROM   %s.dbtune %s",
                  DB_SYSTEM_OWNER, where);
  }

  auto batch = std::make_unique_for_overwrite<Batch>(); // the fetches fill it
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = binds;
  sda.defines_requested = 3;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status = define_batch(&sda, batch.get());
  if (status == 0 && bind_keyword)
    status = bind_text(&sda, ":upper_lyr_keyword", upper);
  if (status == 0 && bind_default)
    status = bind_text(&sda, ":default_keyword", defaults);
  if (status == 0) {
    int32_t seen = 0;
    status = db_sda_execute_and_fetch(&sda, kBatch);
    while (status == 0 || status == 1403) {
      const int32_t processed = db_sda_get_rpc(&sda);
      if (take_batch(rows, *batch, processed - seen) != 0) {
        db_free_dbtune_rows(rows);
        db_sda_free(&sda);
        return -12;
      }
      seen = processed;
      if (status == 1403) {
        db_sda_free(&sda);
        if (mode == DBTUNE_FETCH_ALL)
          sort_by_keyword(rows);
        return 0;
      }
      status = db_sda_fetch(&sda, kBatch);
    }
  }
  db_free_dbtune_rows(rows);
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return status > 0 ? -51 : status;
}

int32_t S_add_dbtune_row(DB_DBTUNE_ROW_LIST *rows, const char *keyword, const char *parameter_name,
                         const char *config_string)
{
  const std::size_t grown = static_cast<std::size_t>(rows->count) + 1;
  // Each array keeps its grown block at once: an array that could not grow
  // stays as it was, and the count still fits every array.
  char ***arrays[] = {&rows->keyword, &rows->parameter_name, &rows->config_string};
  for (char ***array : arrays) {
    auto *grown_array = static_cast<char **>(std::realloc(*array, grown * sizeof(char *)));
    if (!grown_array)
      return -12;
    *array = grown_array;
  }
  char *copies[] = {strdup(keyword), strdup(parameter_name), strdup(config_string)};
  if (!copies[0] || !copies[1] || !copies[2]) {
    for (char *copy : copies)
      std::free(copy);
    return -12;
  }
  rows->keyword[rows->count] = copies[0];
  rows->parameter_name[rows->count] = copies[1];
  rows->config_string[rows->count] = copies[2];
  ++rows->count;
  return 0;
}
