// The reader of the log-file storage keyword.
#include "dbtune/logfile_config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <strings.h>

#include "dbtune/readers/keyword_rows.h"

namespace
{

constexpr const char *kDefaults = "LOGFILE_DEFAULTS";

char *clause_of(DB_LOGFILE_CONFIG *config, const char *parameter)
{
  struct Field {
    const char *name;
    char *clause;
  };
  const Field fields[] = {
      {"LF_STORAGE", config->LF_STORAGE},         {"LF_INDEXES", config->LF_INDEXES},
      {"LD_STORAGE", config->LD_STORAGE},         {"LD_INDEX_DATA_ID", config->LD_INDEX_DATA_ID},
      {"LD_INDEX_ROWID", config->LD_INDEX_ROWID}, {"SESSION_STORAGE", config->SESSION_STORAGE},
      {"SESSION_INDEX", config->SESSION_INDEX},
  };
  for (const Field &field : fields) {
    if (strcasecmp(parameter, field.name) == 0)
      return field.clause;
  }
  return nullptr;
}

// The decimal number from the value's first digit on; -1 without a digit.
int32_t session_temp_table(const char *value)
{
  while (*value && !std::isdigit(static_cast<unsigned char>(*value)))
    ++value;
  if (!*value)
    return -1;
  const long number = std::strtol(value, nullptr, 10);
  return number > DB_SESSION_TEMP_TABLE_UNSET - 1 ? DB_SESSION_TEMP_TABLE_UNSET - 1
                                                  : static_cast<int32_t>(number);
}

void take_row(DB_LOGFILE_CONFIG *config, const char *parameter, const char *value)
{
  if (char *clause = clause_of(config, parameter)) {
    std::snprintf(clause, DB_LOGFILE_CLAUSE_SIZE, "%s", value);
  } else if (strcasecmp(parameter, "SESSION_TEMP_TABLE") == 0) {
    if (const int32_t number = session_temp_table(value); number >= 0)
      config->SESSION_TEMP_TABLE = static_cast<uint16_t>(number);
  }
}

void clear(DB_LOGFILE_CONFIG *config, uint16_t session_temp_table)
{
  std::memset(config, 0, sizeof *config);
  for (int32_t *value :
       {&config->LF_MINX, &config->LF_PCTI, &config->LF_ITRANS, &config->LF_MAXTRS,
        &config->LF_PCTFRE, &config->LF_PCTUSD, &config->LD_MINX, &config->LD_PCTI,
        &config->LD_ITRANS, &config->LD_MAXTRS, &config->LD_PCTFRE, &config->LD_PCTUSD}) {
    *value = -1;
  }
  config->SESSION_TEMP_TABLE = session_temp_table;
}

} // namespace

void db_logfile_config_take_rows(DB_LOGFILE_CONFIG *config, const DB_DBTUNE_ROW_LIST *rows,
                                 const char *keyword)
{
  auto defaults = std::make_unique_for_overwrite<DB_LOGFILE_CONFIG>();
  clear(config, DB_SESSION_TEMP_TABLE_UNSET);
  clear(defaults.get(), 0);
  if (rows->count == 0)
    return;
  const char *wanted = keyword && keyword[0] ? keyword : kDefaults;
  for (int32_t i = 0; i < rows->count; ++i) {
    const bool own = db_dbtune_row_is_keyword(rows->keyword[i], wanted);
    DB_LOGFILE_CONFIG *target = own ? config : defaults.get();
    target->found_count = static_cast<uint16_t>(target->found_count + (own ? 100 : 1));
    take_row(target, rows->parameter_name[i], rows->config_string[i]);
  }

  config->found_count = static_cast<uint16_t>(config->found_count + defaults->found_count);
  char *mine[] = {config->LF_STORAGE,       config->LF_INDEXES,     config->LD_STORAGE,
                  config->LD_INDEX_DATA_ID, config->LD_INDEX_ROWID, config->SESSION_STORAGE,
                  config->SESSION_INDEX};
  const char *theirs[] = {defaults->LF_STORAGE,     defaults->LF_INDEXES,
                          defaults->LD_STORAGE,     defaults->LD_INDEX_DATA_ID,
                          defaults->LD_INDEX_ROWID, defaults->SESSION_STORAGE,
                          defaults->SESSION_INDEX};
  for (std::size_t i = 0; i < std::size(mine); ++i) {
    if (mine[i][0] == '\0')
      std::memcpy(mine[i], theirs[i], DB_LOGFILE_CLAUSE_SIZE);
  }
  if (config->SESSION_TEMP_TABLE == DB_SESSION_TEMP_TABLE_UNSET)
    config->SESSION_TEMP_TABLE = defaults->SESSION_TEMP_TABLE;
}

void S_init_logfile_config(DB_LOGFILE_CONFIG *config)
{
  clear(config, DB_SESSION_TEMP_TABLE_UNSET);
}

int32_t db_read_logfile_config(DB_INSTANCE *instance, DB_LOGFILE_CONFIG *config,
                               const char *keyword)
{
  clear(config, DB_SESSION_TEMP_TABLE_UNSET);
  const char *wanted = keyword && keyword[0] ? keyword : kDefaults;
  return db_read_keyword_rows(instance, wanted, kDefaults, [&](const DB_DBTUNE_ROW_LIST &rows) {
    db_logfile_config_take_rows(config, &rows, wanted);
  });
}

const char *db_logfile_clause(const DB_LOGFILE_CONFIG *config, const char *clause)
{
  if (!config || config->found_count < 1 || !clause || clause[0] == '\0')
    return nullptr;
  return clause;
}
