// The system-maintained row-id column of a registered table: a new column
// added, numbered and indexed, or an existing integer column adopted as it
// is.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/table_describe.h"
#include "versions/columns/registered_ddl.h"
#include "versions/columns/rowid_update_block.h"
#include "versions/multiversion/multiversion_steps.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"
#include "vlm_query_values.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t ora_name_in_use = 955;
constexpr int32_t ora_already_indexed = 1408;
constexpr int32_t ora_index_on_view = 1702;

struct RowidColumn {
  DB_INSTANCE *instance;
  const VL_REGINFO *registration;
  std::string table;
  std::string column;
  std::string index;
  std::string index_clause;

  int32_t create_index(DB_ORA_ERROR *error) const
  {
    return db_registered_ddl(instance,
                             "CREATE UNIQUE INDEX " + index + " on " + table + " (" + column +
                                 ") " + index_clause,
                             DB_EXEC_COMMIT, error);
  }
  int32_t make_not_null(DB_ORA_ERROR *error) const
  {
    return db_registered_ddl(instance, "ALTER TABLE " + table + " MODIFY (" + column + " NOT NULL)",
                             DB_EXEC_COMMIT, error);
  }
  // The table's first single-column index on the column (*found): kept
  // when unique, else dropped and made again unique. 0 or a failure.
  int32_t replace_column_index(bool *found) const;
  int32_t add_and_fill() const;
  // *made: DB_ROWID_INDEX_MADE and DB_ROWID_MADE_NOT_NULL as it did them.
  int32_t adopt(bool nullable, int32_t *made) const;
};

int32_t RowidColumn::replace_column_index(bool *found) const
{
  *found = false;
  int16_t count = 0;
  VL_INDEX_DEF *indexes = nullptr;
  if (int32_t status = DB_table_describe_indexes(instance, table.c_str(), &count, &indexes);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  for (int16_t i = 0; i < count; ++i) {
    const VL_INDEX_DEF &def = indexes[i];
    if (def.num_columns != 1 || strcasecmp(def.column_names[0], column.c_str()) != 0)
      continue;
    *found = true;
    if (def.unique != 1) {
      DB_ORA_ERROR error{};
      if (db_registered_ddl(instance, std::string("DROP INDEX ") + def.index_name, DB_EXEC_COMMIT,
                            &error) != 0) {
        status = db_registered_ddl_fail(instance, error);
      } else if (create_index(&error) != 0) {
        status = db_registered_ddl_fail(instance, error);
      }
    }
    break;
  }
  VLS_free_index_defs(count, indexes);
  return status;
}

int32_t RowidColumn::add_and_fill() const
{
  DB_ORA_ERROR error{};
  if (db_registered_ddl(instance, "ALTER TABLE " + table + " ADD " + column + " INTEGER NULL",
                        DB_EXEC_COMMIT, &error) != 0) {
    return db_registered_ddl_fail(instance, error);
  }
  char *block = nullptr;
  if (int32_t status = db_make_rowid_or_uuid_update_block(
          registration, instance->autocommit_interval, 0, nullptr, &block);
      status != 0) {
    return status;
  }
  const int32_t failed = db_registered_ddl(instance, block, DB_EXEC_COMMIT, &error);
  std::free(block);
  if (failed != 0 || make_not_null(&error) != 0 || create_index(&error) != 0)
    return db_registered_ddl_fail(instance, error);
  return 0;
}

int32_t RowidColumn::adopt(bool nullable, int32_t *made) const
{
  DB_ORA_ERROR error{};
  bool index_made = false;
  switch (create_index(&error)) {
  case 0:
    index_made = true;
    *made |= DB_ROWID_INDEX_MADE;
    break;
  case ora_name_in_use:
  case ora_already_indexed: {
    const int32_t first = error.code;
    bool found = false;
    if (int32_t status = replace_column_index(&found); status != 0)
      return status;
    if (!found)
      return first == ora_name_in_use ? -63 : db_registered_ddl_fail(instance, error);
    break;
  }
  default:
    if (error.code == ora_index_on_view || (registration->flags & VL_REG_VIEW) != 0)
      return 0;
    // Duplicates are the caller's data: refused, never renumbered.
    return db_registered_ddl_fail(instance, error);
  }
  if (nullable && make_not_null(&error) != 0) {
    // NULLs present: refused like duplicates; the index made here goes.
    const int32_t status = db_registered_ddl_fail(instance, error);
    if (index_made) {
      DB_ORA_ERROR ignored{};
      db_registered_ddl(instance, "DROP INDEX " + index, DB_EXEC_COMMIT, &ignored);
      *made = 0;
    }
    return status;
  }
  if (nullable)
    *made |= DB_ROWID_MADE_NOT_NULL;
  return 0;
}

bool plain_names(const VL_REGINFO *registration)
{
  return db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE) &&
         db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE);
}

std::string index_name(const VL_REGINFO *registration)
{
  return "R" + std::to_string(registration->reg_id) + "_vlm_rowid_uk";
}

std::string table_name(const VL_REGINFO *registration)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  return table;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_add_rowid_column(DB_INSTANCE *instance,
                                                              const VL_REGINFO *registration,
                                                              int32_t *made)
{
  *made = 0;
  if (!plain_names(registration))
    return -66;
  MultiversionStorage storage;
  if (int32_t status = db_multiversion_storage(instance, registration->config_keyword, &storage);
      status != 0) {
    return status;
  }
  const std::string table = table_name(registration);
  const RowidColumn work{instance,
                         registration,
                         table,
                         registration->rowid_column,
                         index_name(registration),
                         storage.clause(storage.config.B_INDEX_ROWID)};

  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (int32_t status =
          db_table_describe_from_dbms(instance, table.c_str(), registration, &count, &columns);
      status != 0) {
    return status;
  }
  const VL_COLUMN_DEF *found = nullptr;
  for (int16_t i = 0; i < count; ++i) {
    if (strcasecmp(columns[i].column_name, registration->rowid_column) == 0)
      found = &columns[i];
  }
  int32_t status = 0;
  if (!found) {
    status = work.add_and_fill();
    // A column added and not filled goes again at once.
    *made = DB_ROWID_COLUMN_ADDED;
    if (status != 0)
      DB_registered_table_take_back_rowid_column(instance, registration, made);
  } else if (found->vlm_type != VL_INT32_TYPE) {
    status = -53;
  } else {
    status = work.adopt(found->nulls_allowed != 0, made);
  }
  std::free(columns);
  return status;
}

extern "C" void DB_registered_table_take_back_rowid_column(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          int32_t *made)
{
  if (*made == 0 || !plain_names(registration))
    return;
  const VL_ERROR kept = instance->error;
  const std::string table = table_name(registration), column = registration->rowid_column;
  DB_ORA_ERROR ignored{};
  if (*made & DB_ROWID_COLUMN_ADDED) {
    db_registered_ddl(instance, "ALTER TABLE " + table + " DROP COLUMN " + column,
                      DB_EXEC_COMMIT, &ignored);
  } else {
    if (*made & DB_ROWID_INDEX_MADE)
      db_registered_ddl(instance, "DROP INDEX " + index_name(registration), DB_EXEC_COMMIT,
                        &ignored);
    if (*made & DB_ROWID_MADE_NOT_NULL)
      db_registered_ddl(instance, "ALTER TABLE " + table + " MODIFY (" + column + " NULL)",
                        DB_EXEC_COMMIT, &ignored);
  }
  instance->error = kept;
  *made = 0;
}
