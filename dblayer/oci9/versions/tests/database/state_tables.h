// The tables of states and versions made afresh by the administrator:
// STATES with its sequence, VERSIONS holding DEFAULT with the version id
// sequence, MVTABLES_MODIFIED, LINEAGES_MODIFIED, and STATE_LINEAGES
// holding the base state, readable by everyone as the set-up makes it.
#pragma once

#include <gtest/gtest.h>

#include "core/instance.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{

inline void make_state_tables(DB_INSTANCE *admin)
{
  for (const char *drop :
       {"DROP TABLE states", "DROP TABLE state_lineages", "DROP TABLE versions",
        "DROP TABLE mvtables_modified", "DROP TABLE lineages_modified",
        "DROP SEQUENCE state_id_generator_nc", "DROP SEQUENCE version_id_generator"}) {
    db_execute_ddlsql(admin, drop, 0, DB_EXEC_RESET);
  }
  const DB_SYSTAB_CONFIG config{};
  ASSERT_EQ(DB_instance_states_table_create(admin, &config), 0) << admin->error.err_msg1;
  ASSERT_EQ(DB_instance_versions_table_create(admin, &config), 0) << admin->error.err_msg1;
  ASSERT_EQ(DB_instance_modified_table_create(admin, &config), 0) << admin->error.err_msg1;
  ASSERT_EQ(DBS_lineages_modified_create(admin, &config), 0) << admin->error.err_msg1;
  for (const char *sql :
       {"CREATE TABLE state_lineages (lineage_name INTEGER NOT NULL, lineage_id INTEGER NOT "
        "NULL, CONSTRAINT lineages_pk PRIMARY KEY (lineage_name, lineage_id))",
        "INSERT INTO state_lineages VALUES (0, 0)", "GRANT SELECT ON state_lineages TO PUBLIC",
        "CREATE SEQUENCE version_id_generator START WITH 2"}) {
    ASSERT_EQ(db_execute_ddlsql(admin, sql, 1, DB_EXEC_COMMIT), 0) << sql;
  }
}

} // namespace vlmdb::test
