// Versioned tables made by hand for tests, until registering and versioning
// tables come with their subsystems: the state tree 0 -> 1 -> 2 (lineage 1)
// beside 0 -> 3 (lineage 3) in VLM's STATES and STATE_LINEAGES, and a
// business table with its adds table "A<id>" and deletes table "D<id>".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/state_filter.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "testing/state_tree_model.h"
#include "vlm_dbversions.h"
#include "vlm_reginfo.h"

namespace vlmdb::test
{

inline void make_state_tree()
{
  AdminInstance admin = open_admin();
  ASSERT_TRUE(admin);
  for (const char *sql : {"DROP TABLE states", "DROP TABLE state_lineages"})
    db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_RESET);
  for (const char *sql :
       {"CREATE TABLE states (state_id INTEGER PRIMARY KEY, parent_state_id INTEGER, "
        "lineage_name INTEGER)",
        "INSERT INTO states VALUES (0, 0, 0), (1, 0, 1), (2, 1, 1), (3, 0, 3)",
        "CREATE TABLE state_lineages (lineage_name INTEGER NOT NULL, lineage_id INTEGER NOT "
        "NULL)",
        "INSERT INTO state_lineages VALUES (0, 0), (1, 0), (1, 1), (1, 2), (3, 0), (3, 3)",
        "GRANT SELECT ON states TO PUBLIC", "GRANT SELECT ON state_lineages TO PUBLIC"}) {
    ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
  }
}

// The business table `table` with the columns (SQL), and its adds and
// deletes tables for registration `id`, made afresh.
inline void make_versioned_tables(DB_INSTANCE *instance, const std::string &table, int32_t id,
                                  const std::string &columns)
{
  const std::string adds = "a" + std::to_string(id), deletes = "d" + std::to_string(id);
  for (const std::string &name : {table, adds, deletes})
    db_execute_ddlsql(instance, ("DROP TABLE " + name).c_str(), 0, DB_EXEC_RESET);
  for (const std::string &sql :
       {"CREATE TABLE " + table + " (" + columns + ")",
        "CREATE TABLE " + adds + " (" + columns + ", vlm_state_id INTEGER)",
        "CREATE TABLE " + deletes +
            " (vlm_state_id INTEGER, vlm_deletes_row_id INTEGER, deleted_at INTEGER)"}) {
    ASSERT_EQ(db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_COMMIT), 0) << sql;
  }
}

// "(a, b, ...)".
inline std::string sql_tuple(std::initializer_list<int32_t> values)
{
  std::string text;
  for (int32_t v : values)
    text += (text.empty() ? "(" : ", ") + std::to_string(v);
  return text + ")";
}

// The model's states and lineages in VLM's STATES and STATE_LINEAGES, and
// its rows in the business table `table` (objectid, name 'base') and the
// adds and deletes tables of registration `id` (name 'added'), emptied
// first.
inline void write_state_model(DB_INSTANCE *instance, const StateTreeModel &model,
                              const std::string &table, int32_t id)
{
  std::string states, lineages, base, adds, deletes;
  for (const auto &[state, parent] : model.states())
    states += (states.empty() ? "" : ", ") + sql_tuple({state, parent, model.lineage_name(state)});
  for (const auto &[name, state] : model.lineage_rows())
    lineages += (lineages.empty() ? "" : ", ") + sql_tuple({name, state});
  for (int32_t row : model.base_rows())
    base += (base.empty() ? "(" : ", (") + std::to_string(row) + ", 'base')";
  for (const auto &[row, state] : model.adds_rows())
    adds += (adds.empty() ? "(" : ", (") + std::to_string(row) + ", 'added', " +
            std::to_string(state) + ")";
  for (const auto &d : model.deletes_rows())
    deletes += (deletes.empty() ? "" : ", ") +
               sql_tuple({d.version.second, d.version.first, d.deleted_at});
  AdminInstance admin = open_admin();
  ASSERT_TRUE(admin);
  for (const std::string &sql :
       {std::string("DELETE FROM states"), std::string("DELETE FROM state_lineages"),
        "INSERT INTO states VALUES " + states, "INSERT INTO state_lineages VALUES " + lineages}) {
    ASSERT_EQ(db_execute_ddlsql(admin.get(), sql.c_str(), 1, DB_EXEC_COMMIT), 0) << sql;
  }
  const std::string a = "a" + std::to_string(id), d = "d" + std::to_string(id);
  std::vector<std::string> statements = {"DELETE FROM " + table, "DELETE FROM " + a,
                                         "DELETE FROM " + d};
  if (!base.empty())
    statements.push_back("INSERT INTO " + table + " (objectid, name) VALUES " + base);
  if (!adds.empty())
    statements.push_back("INSERT INTO " + a + " (objectid, name, vlm_state_id) VALUES " + adds);
  if (!deletes.empty())
    statements.push_back("INSERT INTO " + d + " VALUES " + deletes);
  for (const std::string &sql : statements)
    ASSERT_EQ(db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_COMMIT), 0) << sql;
}

// The test user's `table` as registration `id`, versioned, with the row-id
// column OBJECTID kept by the user.
inline VL_REGINFO versioned_registration(int32_t id, const char *table,
                                         int32_t flags = VL_REG_ROWID_USER | VL_REG_MULTIVERSION)
{
  VL_REGINFO registration{};
  registration.reg_id = id;
  std::snprintf(registration.owner, sizeof registration.owner, "%s", test_user());
  std::snprintf(registration.table_name, sizeof registration.table_name, "%s", table);
  std::strcpy(registration.rowid_column, "OBJECTID");
  registration.flags = flags;
  return registration;
}

// A filter of one table, registration `id` with row-id column OBJECTID,
// whose view carries the columns.
inline void one_table_filter(const char *name, int32_t id, char **columns, int16_t column_count,
                             StateFilterTable *table, StateFilter *filter)
{
  std::snprintf(table->table_name, sizeof table->table_name, "%s", name);
  table->registration_id = id;
  std::strcpy(table->rowid_column, "OBJECTID");
  table->columns = columns;
  table->column_count = column_count;
  std::snprintf(table->alias, sizeof table->alias, "V__%d", id);
  filter->tables = table;
  filter->table_count = 1;
  filter->spatial_table_pos = -1;
}

// Points the filter at the state: its lineage name from STATES and its
// lineage as numbers (kind 2) or through binds (kind 3). The caller frees
// filter->lineage_list.
inline void read_state(DB_INSTANCE *instance, StateFilter *filter, StateFilterKind kind,
                       int32_t state_id)
{
  VL_STATEINFO state{};
  state.id = state_id;
  state.lineage_name =
      std::stoi(scalar(instance, "SELECT lineage_name FROM vlm.states WHERE state_id = " +
                                     std::to_string(state_id)));
  std::free(filter->lineage_list);
  filter->lineage_list = nullptr;
  ASSERT_EQ(DB_state_lineage_string(instance, &state, nullptr, 0, &filter->lineage_list,
                                    kind == STATE_FILTER_NORMAL_SL_JOIN, 0, 0),
            0);
  filter->kind = kind;
  filter->state_id = state.id;
  filter->lineage_name = state.lineage_name;
}

// The values of `expression` over the rows of `table`, in the order of the
// values, joined by blanks.
inline std::string ordered_rows(DB_INSTANCE *instance, const std::string &table,
                                const std::string &expression)
{
  return scalar(instance, "SELECT string_agg(" + expression + ", ' ' ORDER BY " + expression +
                              ") FROM " + table);
}

// "row id:state@deleted at" of every row of a deletes table.
inline std::string deletes_rows(DB_INSTANCE *instance, const std::string &deletes_table)
{
  return ordered_rows(instance, deletes_table,
                      "vlm_deletes_row_id || ':' || vlm_state_id || '@' || deleted_at");
}

} // namespace vlmdb::test
