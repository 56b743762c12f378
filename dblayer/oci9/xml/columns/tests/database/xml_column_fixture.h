// A registered business table DOCS (registration 11, versioned with its
// adds table A11 when asked) of the test login, and the next XML column id
// set to 100.
#pragma once

#include "xml/tests/database/xml_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test
{

// The worker's registration of DOCS, which marks it as holding XML columns.
inline VL_REGINFO &worker_registration()
{
  static VL_REGINFO registration{};
  return registration;
}

inline int32_t find_registration(void *, const char *table, VL_REGINFO *registration)
{
  std::string name = table;
  for (char &c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name != "DOCS" && name != std::string(test_user()) + ".DOCS")
    return -220;
  *registration = worker_registration();
  registration->flags |= 0x2000;
  return 0;
}

// Runs SQL as the superuser; a failure fails the test.
inline std::string su(const std::string &sql)
{
  std::string out = superuser(sql);
  EXPECT_EQ(out.rfind("error:", 0), std::string::npos) << sql << ": " << out;
  return out;
}

class XmlColumnTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_system_schema();
    if (superuser("SELECT count(*) FROM vlm.dbtune").rfind("error:", 0) == 0) {
      const AdminInstance admin = open_admin();
      ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr), 0)
          << admin->error.err_msg1;
    }
  }
  void SetUp() override
  {
    su("DELETE FROM vlm.vlm_xml_columns; DELETE FROM vlm.table_registry; DELETE FROM "
       "vlm.vlm_xml_indexes; DELETE FROM vlm.dbtune WHERE keyword <> 'DEFAULTS'");
    su("SELECT setval('vlm.xml_column_id_generator', 99)");
    db.init.registration_find_by_name = find_registration;
    db.open_test_user();
    for (const char *sql :
         {"DROP TABLE docs", "DROP TABLE a11", "DROP TABLE vlm_xml_idx100", "DROP TABLE vlm_xml_doc100",
          "DROP TABLE other", "DROP SEQUENCE xml_idx100_id_generator",
          "DROP SEQUENCE xml_doc100_id_generator"}) {
      db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_COMMIT);
    }
    ASSERT_EQ(run("CREATE TABLE other (a INTEGER)"), 0);
  }

  // Registers DOCS with the columns given (and A11 with the same columns
  // when versioned).
  void make_table(const std::string &columns, bool versioned = false)
  {
    ASSERT_EQ(run("CREATE TABLE docs (" + columns + ")"), 0);
    if (versioned)
      ASSERT_EQ(run("CREATE TABLE a11 (" + columns + ", VLM_STATE_ID INTEGER)"), 0);
    registration.reg_id = 11;
    std::snprintf(registration.owner, sizeof registration.owner, "%s", test_user());
    std::snprintf(registration.table_name, sizeof registration.table_name, "DOCS");
    registration.flags = versioned ? VL_REG_MULTIVERSION : 0;
    worker_registration() = registration;
    su("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
              "registration_date) VALUES (11, 'DOCS', '" +
              std::string(test_user()) + "', " + std::to_string(registration.flags) + ", 0)");
  }
  void set_column(const char *name, const char *keyword = "", int32_t flags = 0)
  {
    std::snprintf(column.column, sizeof column.column, "%s", name);
    std::snprintf(column.config_keyword, sizeof column.config_keyword, "%s", keyword);
    std::snprintf(column.table, sizeof column.table, "%s.DOCS", test_user());
    column.minimum_id = 1;
    column.flags = flags;
  }
  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_COMMIT);
  }
  std::string schema() const
  {
    std::string name = test_user();
    for (char &c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
  // Tables, sequences, indexes and constraints of the test login that
  // carry the column id 100, or the column BODY, by name.
  std::string made_objects() const
  {
    return superuser(
        "SELECT coalesce(string_agg(name, ' ' ORDER BY name), '') FROM ("
        "SELECT relname AS name FROM pg_class WHERE relnamespace = '" + schema() +
        "'::regnamespace AND relname LIKE '%100%' AND relname NOT LIKE '%$' UNION ALL "
        "SELECT conname FROM pg_constraint WHERE connamespace = '" + schema() +
        "'::regnamespace AND conname LIKE '%100%' AND contype = 'f' UNION ALL "
        "SELECT c.relname || '.' || a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = "
        "a.attrelid WHERE c.relkind = 'r' AND c.relnamespace = '" + schema() +
        "'::regnamespace AND a.attname = 'body' AND NOT a.attisdropped) names");
  }
  std::string catalogue_rows() const
  {
    return superuser("SELECT coalesce(string_agg(column_id || ':' || column_name || ':' || "
                     "coalesce(index_id, 0) || ':' || xflags, ' '), '') FROM vlm.vlm_xml_columns");
  }

  VL_REGINFO registration{};
  VL_XMLCOLUMNINFO column{};
  Instance db;
};

} // namespace vlmdb::test
