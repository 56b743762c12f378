// The reader of a raster column's storage keyword.
#include "dbtune/readers/raster_config.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <strings.h>

#include "dbtune/readers/keyword_rows.h"

namespace
{

constexpr const char *kDefaults = "DEFAULTS";

struct Field {
  const char *name;
  std::size_t offset;
};

// The parameters a keyword sets; the older index names are not read here.
constexpr Field kRead[] = {
    {"RAS_STORAGE", offsetof(DB_RASTER_CONFIG, RAS_STORAGE)},
    {"RAS_INDEX_ID", offsetof(DB_RASTER_CONFIG, RAS_INDEX_ID)},
    {"BND_STORAGE", offsetof(DB_RASTER_CONFIG, BND_STORAGE)},
    {"BND_INDEX_ID", offsetof(DB_RASTER_CONFIG, BND_INDEX_ID)},
    {"BND_INDEX_COMPOSITE", offsetof(DB_RASTER_CONFIG, BND_INDEX_COMPOSITE)},
    {"AUX_STORAGE", offsetof(DB_RASTER_CONFIG, AUX_STORAGE)},
    {"AUX_INDEX_COMPOSITE", offsetof(DB_RASTER_CONFIG, AUX_INDEX_COMPOSITE)},
    {"BLK_STORAGE", offsetof(DB_RASTER_CONFIG, BLK_STORAGE)},
    {"BLK_INDEX_COMPOSITE", offsetof(DB_RASTER_CONFIG, BLK_INDEX_COMPOSITE)},
    {"RASTER_BINARY_TYPE", offsetof(DB_RASTER_CONFIG, RASTER_BINARY_TYPE)},
};

char *clause_of(DB_RASTER_CONFIG *config, const Field &field)
{
  return reinterpret_cast<char *>(config) + field.offset;
}

void take_row(DB_RASTER_CONFIG *config, const char *parameter, const char *value)
{
  for (const Field &field : kRead) {
    if (strcasecmp(parameter, field.name) == 0) {
      std::snprintf(clause_of(config, field), DB_RASTER_CLAUSE_SIZE, "%s", value);
      return;
    }
  }
}

const char *effective(const char *keyword)
{
  return keyword[0] ? keyword : kDefaults;
}

} // namespace

int32_t db_raster_config_take_rows(DB_RASTER_CONFIG *config, const DB_DBTUNE_ROW_LIST *rows,
                                   const char *keyword)
{
  std::memset(config, 0, sizeof *config);
  const char *wanted = effective(keyword);
  if (rows->count == 0)
    return strcasecmp(wanted, kDefaults) == 0 ? 0 : DB_RASTER_KEYWORD_INVALID;
  auto defaults = std::make_unique<DB_RASTER_CONFIG>();
  bool found = false;
  for (int32_t i = 0; i < rows->count; ++i) {
    if (db_dbtune_row_is_keyword(rows->keyword[i], wanted)) {
      found = true;
      take_row(config, rows->parameter_name[i], rows->config_string[i]);
    } else if (db_dbtune_row_is_keyword(rows->keyword[i], kDefaults)) {
      take_row(defaults.get(), rows->parameter_name[i], rows->config_string[i]);
    }
  }
  if (!found) {
    std::memset(config, 0, sizeof *config);
    return DB_RASTER_KEYWORD_INVALID;
  }
  for (const Field &field : kRead) {
    if (clause_of(config, field)[0] == '\0')
      std::memcpy(clause_of(config, field), clause_of(defaults.get(), field),
                  DB_RASTER_CLAUSE_SIZE);
  }
  return 0;
}

void S_init_raster_config(DB_RASTER_CONFIG *config)
{
  *config = DB_RASTER_CONFIG{};
}

int32_t db_read_raster_config(DB_INSTANCE *instance, DB_RASTER_CONFIG *config, const char *keyword)
{
  if (!config || !keyword)
    return -65;
  std::memset(config, 0, sizeof *config);
  int32_t taken = 0;
  const int32_t status = db_read_keyword_rows(
      instance, effective(keyword), kDefaults, [&](const DB_DBTUNE_ROW_LIST &rows) {
        taken = db_raster_config_take_rows(config, &rows, keyword);
      });
  return status != 0 ? status : taken;
}
