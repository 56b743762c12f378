#include "tables/ddl/table_storage.h"

#include <new>

#include "dbtune/readers/keyword_rows.h"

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
  const char *wanted = keyword && keyword[0] ? keyword : kDefaults;
  int32_t taken = 0;
  const int32_t status =
      db_read_keyword_rows(instance, wanted, kDefaults, [&](const DB_DBTUNE_ROW_LIST &rows) {
        try {
          std::map<std::string, bool> from_keyword;
          for (int32_t i = 0; i < rows.count; ++i) {
            const bool own = db_dbtune_row_is_keyword(rows.keyword[i], wanted);
            if (!own && !db_dbtune_row_is_keyword(rows.keyword[i], kDefaults))
              continue;
            storage->keyword_found = storage->keyword_found || own;
            const std::string parameter = rows.parameter_name[i];
            if (own || !from_keyword[parameter]) {
              storage->clauses[parameter] = rows.config_string[i];
              from_keyword[parameter] = own;
            }
          }
        } catch (const std::bad_alloc &) {
          taken = -12;
        }
      });
  return status != 0 ? status : taken;
}

int32_t db_read_keyword_storage(DB_INSTANCE *instance, const char *keyword,
                                DB_TABLE_STORAGE *storage)
{
  const int32_t status = db_read_table_storage(instance, keyword, storage);
  if (status != 0)
    return status;
  return keyword && keyword[0] && !storage->keyword_found ? -87 : 0;
}
