#include "tables/ddl/table_storage.h"

#include <strings.h>

#include <new>

#include "dbtune/dbtune_rows.h"

namespace
{

constexpr const char *kDefaults = "DEFAULTS";

} // namespace

const char *DB_TABLE_STORAGE::clause(const char *parameter) const
{
  auto found = clauses.find(parameter);
  return found == clauses.end() || found->second.empty() ? nullptr : found->second.c_str();
}

int32_t db_read_table_storage(DB_INSTANCE *instance, const char *keyword, DB_TABLE_STORAGE *storage)
{
  *storage = DB_TABLE_STORAGE{};
  DB_DBTUNE_ROW_LIST rows{};
  int32_t status =
      db_fetch_dbtune_rows(instance, keyword, kDefaults, &rows, DBTUNE_FETCH_WITH_DEFAULT);
  if (status != 0)
    return status;
  const bool asked_defaults = !keyword || keyword[0] == '\0' || strcasecmp(keyword, kDefaults) == 0;
  try {
    std::map<std::string, bool> from_keyword;
    for (int32_t i = 0; i < rows.count; ++i) {
      const bool own = !asked_defaults && strcasecmp(rows.keyword[i], kDefaults) != 0;
      storage->keyword_found = storage->keyword_found || own || asked_defaults;
      const std::string parameter = rows.parameter_name[i];
      if (own || !from_keyword[parameter]) {
        storage->clauses[parameter] = rows.config_string[i];
        from_keyword[parameter] = own;
      }
    }
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  db_free_dbtune_rows(&rows);
  return status;
}

int32_t db_read_keyword_storage(DB_INSTANCE *instance, const char *keyword,
                                DB_TABLE_STORAGE *storage)
{
  const int32_t status = db_read_table_storage(instance, keyword, storage);
  if (status != 0)
    return status;
  return keyword && keyword[0] && !storage->keyword_found ? -87 : 0;
}
