// A query's described columns corrected to the types their tables'
// registered columns have: the select list matched item by item to the
// registered columns of the query's tables.
#include "schema/tables.h"

#include <strings.h>

#include <string>
#include <vector>

#include "main/server_connection.h"
#include "schema/registry.h"
#include "vlm_dbnames.h"

namespace
{

constexpr VL_ERROR_CODE kNotRegistered = -220;

// A table of the query with its registered columns (none when it is not
// registered).
struct SourceTable {
  std::string owner, table, alias;
  const VL_COLUMNINFO *columns = nullptr;
  int16_t count = 0;

  const VL_COLUMNINFO *column(const char *name) const
  {
    for (int16_t i = 0; i < count; ++i)
      if (strcasecmp(columns[i].column_name, name) == 0)
        return &columns[i];
    return nullptr;
  }
};

VL_ERROR_CODE read_tables(Registration_Cache *cache, const VL_SQL_CONSTRUCT &construct,
                          std::vector<SourceTable> *tables)
{
  DB_INSTANCE *db = cache->conn->dbms;
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    std::string name = construct.tables[t] ? construct.tables[t] : "";
    SourceTable source;
    if (const size_t blank = name.find_last_of(' '); blank != std::string::npos) {
      source.alias = name.substr(blank + 1);
      name.erase(name.find_first_of(' '));
    }
    char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
         table[DB_TABLE_NAME_SIZE] = "";
    DB_table_parse_name(db, name.c_str(), database, owner, table);
    source.owner = owner;
    source.table = table;
    char qualified[DB_QUALIFIED_NAME_SIZE] = "";
    DB_table_make_name(owner, table, qualified);
    VL_COLUMNINFO *columns = nullptr;
    const VL_ERROR_CODE status =
        registered_column_get_list(cache, qualified, &columns, &source.count);
    if (status != 0 && status != kNotRegistered)
      return status;
    source.columns = status == 0 ? columns : nullptr;
    if (status != 0)
      source.count = 0;
    tables->push_back(source);
  }
  return 0;
}

// The table a qualified item names: by alias first, then by owner and
// name.
const SourceTable *named_table(const std::vector<SourceTable> &tables, const char *owner,
                               const char *table)
{
  for (const SourceTable &source : tables)
    if (!source.alias.empty() && strcasecmp(source.alias.c_str(), table) == 0)
      return &source;
  for (const SourceTable &source : tables)
    if (strcasecmp(source.table.c_str(), table) == 0 &&
        strcasecmp(source.owner.c_str(), owner) == 0)
      return &source;
  return nullptr;
}

// The registered column of each select item, in the order the items
// bring their columns ("*" brings every column of its tables).
std::vector<const VL_COLUMNINFO *> item_columns(DB_INSTANCE *db, const VL_QUERYINFO &query,
                                                const std::vector<SourceTable> &tables,
                                                size_t most)
{
  std::vector<const VL_COLUMNINFO *> found;
  for (int32_t i = 0; i < query.num_columns && found.size() < most; ++i) {
    char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
         table[DB_TABLE_NAME_SIZE] = "", column[DB_COLUMN_NAME_SIZE] = "";
    DB_column_parse_name(db, query.columns[i], database, owner, table, column);
    const bool star = std::string(column) == "*";
    if (table[0]) {
      const SourceTable *source = named_table(tables, owner, table);
      if (star && source)
        for (int16_t c = 0; c < source->count; ++c)
          found.push_back(&source->columns[c]);
      else
        found.push_back(source ? source->column(column) : nullptr);
      continue;
    }
    if (star) {
      for (const SourceTable &source : tables)
        for (int16_t c = 0; c < source.count; ++c)
          found.push_back(&source.columns[c]);
      continue;
    }
    const VL_COLUMNINFO *named = nullptr;
    for (const SourceTable &source : tables)
      if (!named)
        named = source.column(column);
    found.push_back(named);
  }
  return found;
}

} // namespace

extern "C" VL_ERROR_CODE registered_columns_fix_describe(Registration_Cache *cache,
                                                         const VL_QUERYINFO *query, int16_t count,
                                                         VL_COLUMN_DEF *columns)
{
  if (!query || !query->construct || count <= 0)
    return 0;
  std::vector<SourceTable> tables;
  if (const VL_ERROR_CODE status = read_tables(cache, *query->construct, &tables); status != 0)
    return status;
  const std::vector<const VL_COLUMNINFO *> registered =
      item_columns(cache->conn->dbms, *query, tables, static_cast<size_t>(count));
  for (int16_t i = 0; i < count && static_cast<size_t>(i) < registered.size(); ++i) {
    const VL_COLUMNINFO *column = registered[static_cast<size_t>(i)];
    if (!column || !columns[i].column_name[0] ||
        strcasecmp(column->column_name, columns[i].column_name) != 0)
      continue;
    columns[i].vlm_type = column->vlm_type;
    columns[i].size = column->size;
  }
  return 0;
}
