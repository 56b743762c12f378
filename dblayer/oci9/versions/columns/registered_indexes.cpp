// Indexes of registered tables, kept alike on a multiversioned table's
// adds table (never unique there).
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/where_clause.h"
#include "versions/columns/registered_ddl.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtable_ddl.h"

namespace
{

constexpr int32_t unique_on_multiversion = -195;

bool multiversioned(const VL_REGINFO *registration)
{
  return (registration->flags & VL_REG_MULTIVERSION) != 0;
}

bool owner_is_user(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  return strcasecmp(instance->user_name, registration->owner) == 0;
}

const char *keyword_or_registration(const VL_REGINFO *registration, const char *keyword)
{
  return db_is_string_empty(keyword) ? registration->config_keyword : keyword;
}

std::string business_table(const VL_REGINFO *registration)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  return table;
}

std::string adds_table(const VL_REGINFO *registration)
{
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, nullptr, adds);
  return adds;
}

std::string adds_index(const char *index)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_index_name(index, name);
  return name;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_create_index(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          const char *column, int32_t unique,
                                                          int32_t ascending, const char *index,
                                                          const char *keyword)
{
  if (multiversioned(registration) && unique == 1)
    return unique_on_multiversion;
  if (!owner_is_user(instance, registration))
    return -25;
  keyword = keyword_or_registration(registration, keyword);
  const std::string table = business_table(registration);
  if (int32_t status = DB_table_create_index(instance, table.c_str(), column, unique, ascending,
                                             index, keyword, DB_TABLE_KIND_BUSINESS);
      status != 0) {
    return status;
  }
  if (!multiversioned(registration))
    return 0;
  const int32_t status =
      DB_table_create_index(instance, adds_table(registration).c_str(), column, 0, ascending,
                            adds_index(index).c_str(), keyword, DB_TABLE_KIND_ADDS);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    DB_table_drop_index(instance, nullptr, index);
    instance->error = kept;
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_table_drop_index(DB_INSTANCE *instance,
                                                        const VL_REGINFO *registration,
                                                        const char *index)
{
  if (!owner_is_user(instance, registration))
    return -25;
  if (int32_t status = DB_table_drop_index(instance, nullptr, index); status != 0)
    return status;
  if (!multiversioned(registration))
    return 0;
  const int32_t status = DB_table_drop_index(instance, nullptr, adds_index(index).c_str());
  return status == -64 ? 0 : status;
}

extern "C" VL_ERROR_CODE
DB_registered_table_create_indexes(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                   int16_t count, const VL_INDEX_DEF *indexes, const char *keyword)
{
  if (!owner_is_user(instance, registration))
    return -25;
  std::vector<VL_INDEX_DEF> adds;
  if (multiversioned(registration)) {
    for (int16_t i = 0; i < count; ++i) {
      if (indexes[i].unique == 1)
        return unique_on_multiversion;
    }
    adds.assign(indexes, indexes + (count > 0 ? count : 0));
    for (VL_INDEX_DEF &copy : adds) {
      copy.unique = 0;
      const std::string name = adds_index(copy.index_name);
      std::snprintf(copy.index_name, sizeof copy.index_name, "%s", name.c_str());
    }
  }
  keyword = keyword_or_registration(registration, keyword);
  if (int32_t status = DB_table_create_indexes(instance, business_table(registration).c_str(),
                                               count, indexes, keyword, DB_TABLE_KIND_BUSINESS);
      status != 0) {
    return status;
  }
  if (!multiversioned(registration))
    return 0;
  const int32_t status = DB_table_create_indexes(instance, adds_table(registration).c_str(), count,
                                                 adds.data(), keyword, DB_TABLE_KIND_ADDS);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    for (int16_t i = 0; i < count; ++i) {
      if (db_is_plain_identifier(indexes[i].index_name, sizeof indexes[i].index_name)) {
        DB_ORA_ERROR ignored{};
        db_registered_ddl(instance, std::string(" DROP INDEX ") + indexes[i].index_name,
                          DB_EXEC_COMMIT, &ignored);
      }
    }
    instance->error = kept;
  }
  return status;
}
