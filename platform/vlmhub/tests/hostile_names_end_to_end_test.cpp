// Table, column and user names a client gives are data, never SQL: every
// call that names a table, a column or a grantee answers a name with a
// quote, a double quote, a semicolon, a comment mark or too many
// characters with its own error or as a name it does not find, never a
// DBMS error, and no such name changes what the worker's SQL does to
// another table. (A query's columns, like its where clause, are SQL
// expressions of the caller's and are left out.)
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_session.h"
#include "second_login.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_locator_api.h"
#include "vlm_metadata_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_row_lock_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"
#include "vlm_table_index_api.h"
#include "vlm_write_api.h"

namespace hostile_names_end_to_end_test
{

namespace
{

using namespace hub_test;
using stream_test::insert_id;

// The table every hostile name aims at.
constexpr char kKeep[] = "E2E_HOSTILE_KEEP";
constexpr int32_t kDbmsError = -51;

VL_COLUMN_DEF integer_column(const char *name)
{
  VL_COLUMN_DEF column{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", name);
  column.vlm_type = VL_INT32_TYPE;
  column.nulls_allowed = 1;
  column.row_id_type = 3;
  return column;
}

// The rows of the ID column of `table` and `column`, by a query on a new
// stream; what failed otherwise.
std::string query(VL_CONNECTION *connection, const std::string &table,
                  const std::string &column = "ID")
{
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    return "no stream";
  std::string t = table, c = column;
  char *tables[] = {t.data()}, *columns[] = {c.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_ERROR_CODE status = VL_stream_query(stream, 1, columns, &construct);
  if (status == 0)
    status = VL_stream_execute(stream);
  std::string out;
  while (status == 0 && (status = VL_stream_fetch(stream)) == 0) {
    int32_t id = 0;
    VL_stream_get_integer(stream, 1, &id);
    out += (out.empty() ? "" : " ") + std::to_string(id);
  }
  VL_stream_free(stream);
  return status == -4 ? out : "error " + std::to_string(status);
}

class HostileNames : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    VL_table_delete(connection, kKeep);
    const VL_COLUMN_DEF id = integer_column("ID");
    ASSERT_EQ(VL_table_create(connection, kKeep, 1, &id, nullptr), 0)
        << connection->error.err_msg1;
    ASSERT_EQ(insert_id(connection, kKeep, 7), 0) << connection->error.err_msg1;
  }
  void TearDown() override
  {
    if (connection != nullptr)
      EXPECT_EQ(VL_table_delete(connection, kKeep), 0) << connection->error.err_msg1;
    ClientSession::TearDown();
  }
};

// Names that would end a literal or identifier, add a statement, comment
// out the rest, or not fit; each also aims at the kept table.
const std::vector<std::string> &hostile_names()
{
  static const std::vector<std::string> names = {
      "E2E_HOSTILE_KEEP'",
      "E2E_HOSTILE_KEEP' OR '1'='1",
      "E2E_HOSTILE_KEEP\"",
      "\"E2E_HOSTILE_KEEP\"",
      "\"e2e_hostile_keep\"",
      "E2E_HOSTILE_KEEP;DROP TABLE E2E_HOSTILE_KEEP",
      "E2E_HOSTILE_KEEP--",
      "E2E_HOSTILE_KEEP/*",
      "E2E_HOSTILE_KEEP WHERE 1=0",
      "E2E_HOSTILE_KEEP)",
      "O'X.E2E_HOSTILE_KEEP",
      "\"" DB_TEST_USER "\".E2E_HOSTILE_KEEP",
      std::string(200, 'T'),
  };
  return names;
}

struct Call {
  const char *what;
  std::function<VL_ERROR_CODE(VL_CONNECTION *, const std::string &)> run;
};

// Every call of a name slot, the hostile name in that slot and the kept
// table or its column in the others.
const std::vector<Call> &calls()
{
  static const std::vector<Call> list = {
      {"table create",
       [](VL_CONNECTION *c, const std::string &n) {
         const VL_COLUMN_DEF id = integer_column("ID");
         return VL_table_create(c, n.c_str(), 1, &id, nullptr);
       }},
      {"table delete", [](VL_CONNECTION *c,
                          const std::string &n) { return VL_table_delete(c, n.c_str()); }},
      {"table truncate", [](VL_CONNECTION *c,
                            const std::string &n) { return VL_table_truncate(c, n.c_str()); }},
      {"table rename from",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_rename(c, n.c_str(), "E2E_HOSTILE_OTHER");
       }},
      {"table rename to",
       [](VL_CONNECTION *c, const std::string &n) { return VL_table_rename(c, kKeep, n.c_str()); }},
      {"table describe",
       [](VL_CONNECTION *c, const std::string &n) {
         int16_t count = 0;
         VL_COLUMN_DEF *defs = nullptr;
         const VL_ERROR_CODE status = VL_table_describe(c, n.c_str(), &count, &defs);
         if (status == 0)
           VL_table_free_descriptions(defs);
         return status;
       }},
      {"table permissions",
       [](VL_CONNECTION *c, const std::string &n) {
         int32_t permissions = 0;
         return VL_table_get_permissions(c, n.c_str(), &permissions);
       }},
      {"column list",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_COLUMNINFO **list = nullptr;
         int16_t count = 0;
         const VL_ERROR_CODE status = VL_table_get_column_list(c, n.c_str(), &list, &count);
         if (status == 0)
           VL_table_free_column_list(count, list);
         return status;
       }},
      {"add column to",
       [](VL_CONNECTION *c, const std::string &n) {
         const VL_COLUMN_DEF added = integer_column("ADDED");
         return VL_table_add_column(c, n.c_str(), &added);
       }},
      {"add column named",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_COLUMN_DEF added = integer_column("");
         std::snprintf(added.column_name, sizeof added.column_name, "%s", n.c_str());
         return VL_table_add_column(c, kKeep, &added);
       }},
      {"drop column of",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_drop_column(c, n.c_str(), "ID");
       }},
      {"drop column named",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_drop_column(c, kKeep, n.c_str());
       }},
      {"uuid column named",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_add_uuid_column(c, kKeep, n.c_str());
       }},
      {"uuid column of",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_populate_uuid_column(c, n.c_str(), "ID");
       }},
      {"grant on",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_grant_access(c, n.c_str(), VL_TABLE_SELECT_PRIVILEGE, 0, kSecondUser);
       }},
      {"grant to",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_grant_access(c, kKeep, VL_TABLE_SELECT_PRIVILEGE, 0, n.c_str());
       }},
      {"revoke on",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_revoke_access(c, n.c_str(), VL_TABLE_SELECT_PRIVILEGE, kSecondUser);
       }},
      {"revoke from",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_table_revoke_access(c, kKeep, VL_TABLE_SELECT_PRIVILEGE, n.c_str());
       }},
      {"table lock",
       [](VL_CONNECTION *c, const std::string &n) { return VL_table_lock(c, n.c_str(), 1); }},
      {"table locks",
       [](VL_CONNECTION *c, const std::string &n) {
         int32_t count = 0;
         VL_TABLE_LOCK *locks = nullptr;
         const VL_ERROR_CODE status = VL_table_get_locks(c, n.c_str(), &count, &locks);
         if (status == 0)
           VL_table_free_locks(locks, count);
         return status;
       }},
      {"row ids",
       [](VL_CONNECTION *c, const std::string &n) {
         int32_t start = 0, count = 0;
         return VL_table_get_ids(c, n.c_str(), 5, &start, &count);
       }},
      {"row locks",
       [](VL_CONNECTION *c, const std::string &n) {
         int32_t count = 0;
         int32_t *ids = nullptr;
         char **users = nullptr;
         return VL_table_get_rowlocks(c, n.c_str(), &count, &ids, &users);
       }},
      {"locators",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_LOCATORINFO **list = nullptr;
         int32_t count = 0;
         return VL_table_get_locator_list(c, n.c_str(), &list, &count);
       }},
      {"metadata",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_METADATAINFO **list = nullptr;
         int32_t count = 0;
         return VL_table_metadata_get_info_list(c, n.c_str(), &list, &count);
       }},
      {"registration",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_REGINFO *registration = nullptr;
         VL_reginfo_create(&registration);
         const VL_ERROR_CODE status = VL_registration_get_info(c, n.c_str(), registration);
         VL_reginfo_free(registration);
         return status;
       }},
      {"registration delete", [](VL_CONNECTION *c,
                                 const std::string &n) {
         return VL_registration_delete(c, n.c_str());
       }},
      {"layer of table",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_LAYERINFO *layer = nullptr;
         VL_layerinfo_create(nullptr, &layer);
         const VL_ERROR_CODE status = VL_layer_get_info(c, n.c_str(), "SHAPE", layer);
         VL_layerinfo_free(layer);
         return status;
       }},
      {"layer of column",
       [](VL_CONNECTION *c, const std::string &n) {
         VL_LAYERINFO *layer = nullptr;
         VL_layerinfo_create(nullptr, &layer);
         const VL_ERROR_CODE status = VL_layer_get_info(c, kKeep, n.c_str(), layer);
         VL_layerinfo_free(layer);
         return status;
       }},
      {"layer delete",
       [](VL_CONNECTION *c, const std::string &n) {
         return VL_layer_delete(c, n.c_str(), "ID");
       }},
      {"query table",
       [](VL_CONNECTION *c, const std::string &n) {
         const std::string out = query(c, n);
         return out.rfind("error ", 0) == 0 ? std::stoi(out.substr(6)) : 0;
       }},
      {"insert into", [](VL_CONNECTION *c,
                         const std::string &n) { return insert_id(c, n.c_str(), 8); }},
  };
  return list;
}

// Every call answers every hostile name with an error of its own, or
// finds nothing of that name; the connection stays up, and the kept table
// keeps its one row and column.
TEST_F(HostileNames, EveryCallTakesAHostileNameAsANameNeverAsSql)
{
  second_password();
  for (const Call &call : calls()) {
    for (const std::string &name : hostile_names()) {
      SCOPED_TRACE(std::string(call.what) + " " + name);
      const VL_ERROR_CODE status = call.run(connection, name);
      EXPECT_NE(status, kDbmsError) << connection->error.err_msg1;
      EXPECT_NE(status, -10);
      ASSERT_EQ(connection->link_lost, 0);
    }
    SCOPED_TRACE(call.what);
    EXPECT_EQ(query(connection, kKeep), "7");
    int16_t count = 0;
    VL_COLUMN_DEF *defs = nullptr;
    ASSERT_EQ(VL_table_describe(connection, kKeep, &count, &defs), 0);
    EXPECT_EQ(count, 1);
    VL_table_free_descriptions(defs);
  }
}

// A name of the longest an identifier holds works as a table, a column
// and an index through create, insert, query, describe, truncate, rename
// and delete.
TEST_F(HostileNames, NamesOnTheLimitWork)
{
  const std::string table(30, 'H'), column(30, 'C'), renamed(29, 'R'), index(30, 'X');
  VL_table_delete(connection, table.c_str());
  VL_table_delete(connection, renamed.c_str());
  const VL_COLUMN_DEF columns[] = {integer_column("ID"), integer_column(column.c_str())};
  ASSERT_EQ(VL_table_create(connection, table.c_str(), 2, columns, nullptr), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(insert_id(connection, table.c_str(), 3), 0) << connection->error.err_msg1;
  EXPECT_EQ(query(connection, table, column), "0");
  EXPECT_EQ(query(connection, table), "3");
  int16_t count = 0;
  VL_COLUMN_DEF *defs = nullptr;
  ASSERT_EQ(VL_table_describe(connection, table.c_str(), &count, &defs), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(count, 2);
  VL_table_free_descriptions(defs);
  EXPECT_EQ(VL_table_create_index(connection, table.c_str(), column.c_str(), 0, 1, index.c_str(),
                                  nullptr),
            0)
      << connection->error.err_msg1;
  EXPECT_EQ(VL_table_delete_index(connection, table.c_str(), index.c_str()), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(VL_table_truncate(connection, table.c_str()), 0) << connection->error.err_msg1;
  EXPECT_EQ(query(connection, table), "");
  EXPECT_EQ(insert_id(connection, table.c_str(), 3), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_table_rename(connection, table.c_str(), renamed.c_str()), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(query(connection, renamed), "3");
  EXPECT_EQ(VL_table_delete(connection, renamed.c_str()), 0) << connection->error.err_msg1;
}

// A name one or two characters longer than an identifier holds names
// nothing the database can hold: every call answers it with an error of
// its own, never a DBMS error, and the calls that once sent it into SQL
// refuse it before anything is written.
TEST_F(HostileNames, NamesOverTheLimitAreRefusedAsNames)
{
  second_password();
  const std::string over[] = {std::string(31, 'K'), std::string(32, 'K')};
  for (const std::string &name : over) {
    for (const Call &call : calls()) {
      SCOPED_TRACE(std::string(call.what) + " " + std::to_string(name.size()));
      const VL_ERROR_CODE status = call.run(connection, name);
      EXPECT_NE(status, kDbmsError) << connection->error.err_msg1;
      ASSERT_EQ(connection->link_lost, 0);
    }
    struct Refused {
      const char *what;
      std::function<VL_ERROR_CODE()> run;
      VL_ERROR_CODE status;
    };
    const Refused refused[] = {
        {"table delete", [&] { return VL_table_delete(connection, name.c_str()); }, -66},
        {"table truncate", [&] { return VL_table_truncate(connection, name.c_str()); }, -66},
        {"table describe",
         [&] {
           int16_t count = 0;
           VL_COLUMN_DEF *defs = nullptr;
           return VL_table_describe(connection, name.c_str(), &count, &defs);
         },
         -66},
        {"uuid column of",
         [&] { return VL_table_populate_uuid_column(connection, name.c_str(), "ID"); }, -66},
        {"insert into", [&] { return insert_id(connection, name.c_str(), 8); }, -66},
        {"query table",
         [&] {
           const std::string out = query(connection, name);
           return out.rfind("error ", 0) == 0 ? std::stoi(out.substr(6)) : 0;
         },
         -42},
        {"registration create",
         [&] {
           VL_REGINFO *registration = nullptr;
           VL_reginfo_create(&registration);
           VL_reginfo_set_table_name(registration, name.c_str());
           const VL_ERROR_CODE status = VL_registration_create(connection, registration);
           VL_reginfo_free(registration);
           return status;
         },
         -66},
        {"index delete named",
         [&] { return VL_table_delete_index(connection, kKeep, name.c_str()); }, -66},
    };
    for (const Refused &r : refused) {
      SCOPED_TRACE(std::string(r.what) + " " + std::to_string(name.size()));
      EXPECT_EQ(r.run(), r.status) << connection->error.err_msg1;
    }
  }
  EXPECT_EQ(query(connection, kKeep), "7");
}

} // namespace

} // namespace hostile_names_end_to_end_test
