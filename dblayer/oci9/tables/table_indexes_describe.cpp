// The indexes of a table with their columns in key order, and the table of
// an index.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "vlm_dbtables.h"
#include "vlm_query_values.h"

namespace
{

constexpr int32_t kIndexNotFound = -64;

// One index with its columns as the dictionary lists them.
struct DescribedIndex {
  std::string name;
  bool unique = false;
  std::vector<std::string> columns;
  std::vector<int32_t> ascending;
};

// The record of one index: the column names in one block (pointers, then
// the names' slots) and the ascending flags, both malloc'd.
bool to_record(const DescribedIndex &index, VL_INDEX_DEF *record)
{
  const size_t n = index.columns.size();
  auto *block =
      static_cast<char *>(std::calloc(1, n * (sizeof(char *) + VL_INDEX_COLUMN_NAME_SIZE) + 1));
  auto *ascending = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
  if (!block || !ascending) {
    std::free(block);
    std::free(ascending);
    return false;
  }
  auto **names = reinterpret_cast<char **>(block);
  char *slots = block + n * sizeof(char *);
  for (size_t c = 0; c < n; ++c) {
    names[c] = slots + c * VL_INDEX_COLUMN_NAME_SIZE;
    std::snprintf(names[c], VL_INDEX_COLUMN_NAME_SIZE, "%s", index.columns[c].c_str());
    ascending[c] = index.ascending[c];
  }
  record->num_columns = static_cast<int16_t>(n);
  record->column_names = names;
  record->ascending = ascending;
  std::snprintf(record->index_name, sizeof record->index_name, "%s", index.name.c_str());
  record->unique = index.unique ? 1 : 0;
  return true;
}

int32_t bind_text(DB_SDA *statement, const char *name, char *value)
{
  return db_sda_bind_by_name(statement, name, value, static_cast<int32_t>(std::strlen(value)),
                             SQLT_CHR, nullptr, nullptr);
}

// Reads the table's indexes, each with its columns in column_position
// order. 0; -51 (recorded); the prepare's status.
int32_t read_indexes(DB_INSTANCE *instance, char *owner, char *table,
                     std::vector<DescribedIndex> *indexes)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 2;
  statement.defines_requested = 4;
  if (int32_t status = db_sda_prepare_stmt(
          &statement,
          "SELECT ind.index_name, ind.uniqueness, ind_col.column_name, ind_col.descend FROM "
          "all_indexes ind, all_ind_columns ind_col WHERE ind.table_owner = :owner AND "
          "ind.table_name = :table_name AND ind.owner = ind_col.index_owner AND ind.index_name = "
          "ind_col.index_name AND ind.table_owner = ind_col.table_owner AND ind.table_name = "
          "ind_col.table_name ORDER BY ind.index_name, ind_col.column_position");
      status != 0) {
    db_sda_free(&statement);
    return status;
  }
  char index_name[VL_INDEX_COLUMN_NAME_SIZE] = "", uniqueness[10] = "",
       column[VL_INDEX_COLUMN_NAME_SIZE] = "", descend[5] = "";
  int32_t status = bind_text(&statement, ":owner", owner);
  if (status == 0)
    status = bind_text(&statement, ":table_name", table);
  int32_t position = 1;
  for (auto [buffer, size] : {std::pair<char *, int32_t>{index_name, sizeof index_name},
                              {uniqueness, sizeof uniqueness},
                              {column, sizeof column},
                              {descend, sizeof descend}}) {
    if (status == 0)
      status = db_sda_define_by_pos(&statement, position++, buffer, size, SQLT_STR, nullptr,
                                    nullptr, nullptr);
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&statement));
    db_sda_free(&statement);
    return -51;
  }
  status = db_sda_execute_and_fetch(&statement, 1);
  try {
    while (status == 0) {
      if (indexes->empty() || indexes->back().name != index_name) {
        indexes->emplace_back();
        indexes->back().name = index_name;
        indexes->back().unique = std::strcmp(uniqueness, "UNIQUE") == 0;
      }
      indexes->back().columns.emplace_back(column);
      indexes->back().ascending.push_back(std::strcmp(descend, "DESC") == 0 ? 0 : 1);
      status = db_sda_fetch(&statement, 1);
    }
  } catch (const std::bad_alloc &) {
    db_sda_free(&statement);
    return -12;
  }
  if (status != 1403) {
    const DB_ORA_ERROR error = db_sda_oci_error(&statement);
    VLS_print_vlmerr(instance->log, 0, "DB_table_describe_indexes Execute/Fetch error (%d).\n",
                     error.code);
    dberr(instance, error);
    db_sda_free(&statement);
    return -51;
  }
  db_sda_free(&statement);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_describe_indexes(DB_INSTANCE *instance, const char *table,
                                                   int16_t *count, VL_INDEX_DEF **indexes)
{
  if (!count || !indexes)
    return -65;
  *count = 0;
  *indexes = nullptr;
  if (!table || !*table)
    return -65;
  db_clear_vlm_error(instance);
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, instance->user_name, nullptr, owner, name);
  std::vector<DescribedIndex> described;
  if (int32_t status = read_indexes(instance, owner, name, &described); status != 0)
    return status;
  if (described.empty())
    return 0;
  if (described.size() > INT16_MAX)
    return -66;
  auto *records = static_cast<VL_INDEX_DEF *>(std::calloc(described.size(), sizeof(VL_INDEX_DEF)));
  if (!records)
    return -12;
  for (size_t i = 0; i < described.size(); ++i) {
    if (!to_record(described[i], &records[i])) {
      VLS_free_index_defs(static_cast<int16_t>(i), records);
      return -12;
    }
  }
  *count = static_cast<int16_t>(described.size());
  *indexes = records;
  return 0;
}

extern "C" VL_ERROR_CODE DB_table_get_name_from_index_name(DB_INSTANCE *instance, const char *index,
                                                           char *table)
{
  if (!index || !*index || !table)
    return -65;
  table[0] = '\0';
  db_clear_vlm_error(instance);
  char name[DB_TABLE_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", index);
  UPPERCASE(instance, name, sizeof name);
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(
          &statement, "SELECT table_name FROM user_indexes WHERE index_name = :index_name");
      status != 0) {
    db_sda_free(&statement);
    return status;
  }
  int32_t status = bind_text(&statement, ":index_name", name);
  if (status == 0)
    status = db_sda_define_by_pos(&statement, 1, table, DB_TABLE_NAME_SIZE, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  if (status == 1403) {
    status = kIndexNotFound;
  } else if (status != 0) {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  return status;
}
