// The database names, the list of databases, making one current, and the
// autocommit interval, against the fake worker.
#include "test_connection.h"

#include "vlm_command.h"
#include "vlm_database_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace database_test
{

namespace
{

using fake::Long;
using fake::String;

fake::Options peer(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

void name_the_dbms(TestConnection &c, const char *description)
{
  std::strncpy(c->release.desc, description, sizeof c->release.desc - 1);
}

fake::Step database_list(const std::vector<std::string> &names)
{
  std::vector<fake::Value> answer = {Long(0), Long(static_cast<int32_t>(names.size()))};
  for (const std::string &name : names)
    answer.push_back(fake::DynamicString(name));
  return fake::request(DatabaseList, {}, answer);
}

std::vector<std::string> listed(int32_t count, char **names)
{
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i)
    out.emplace_back(names[i] == nullptr ? "(null)" : names[i]);
  return out;
}

TEST(Databases, AnOracleWorkerHasNoNamesAndIsNotAsked)
{
  TestConnection c(CH_KIND_SOCKET, {});
  name_the_dbms(c, "Oracle fake worker");
  char name[VL_CONNECTION_DATABASE_SIZE] = "x";
  EXPECT_EQ(VL_connection_get_admin_database(c.get(), name), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(VL_connection_get_database(c.get(), name), 0);
  EXPECT_EQ(VL_connection_get_default_database(c.get(), name), 0);
  EXPECT_EQ(VL_connection_get_database(c.get(), nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(Databases, NamesComeFromOneListUntilADatabaseIsUsed)
{
  TestConnection c(CH_KIND_SOCKET, {database_list({"a", "b", "c"}),
                                    fake::request(DatabaseUse, {String("b")}, {Long(-7)}),
                                    database_list({"b", "c"})});
  name_the_dbms(c, "Kelvane fake worker");
  char name[VL_CONNECTION_DATABASE_SIZE] = "";
  ASSERT_EQ(VL_connection_get_database(c.get(), name), 0);
  EXPECT_STREQ(name, "a");
  ASSERT_EQ(VL_connection_get_admin_database(c.get(), name), 0);
  EXPECT_STREQ(name, "c");
  ASSERT_EQ(VL_connection_get_default_database(c.get(), name), 0);
  EXPECT_STREQ(name, "c");
  EXPECT_EQ(c.worker->count(DatabaseList), 1);
  // The names are dropped whatever the worker answers.
  EXPECT_EQ(VL_database_use(c.get(), "b"), -7);
  ASSERT_EQ(VL_connection_get_database(c.get(), name), 0);
  EXPECT_STREQ(name, "b");
  EXPECT_EQ(VL_database_use(c.get(), nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(Databases, TheListDropsRepeatedAndSqlServerNames)
{
  struct Case {
    const char *dbms;
    int32_t release;
    std::vector<std::string> sent, expected;
  };
  const std::vector<Case> cases = {
      {"Kelvane fake worker", 91000, {"a", "b", "a"}, {"a", "b"}},
      {"SQL Server fake worker", 91000, {"a", "b", "c"}, {"a", "c"}},
      {"SQL Server fake worker", 90000, {"a", "b", "c"}, {"a", "b", "c"}},
      {"Kelvane fake worker", 91000, {"a"}, {"a"}},
  };
  for (const Case &k : cases) {
    TestConnection c(CH_KIND_SOCKET, {database_list(k.sent)}, peer(k.release));
    name_the_dbms(c, k.dbms);
    int32_t count = -1;
    char **names = nullptr;
    ASSERT_EQ(VL_database_list(c.get(), &count, &names), 0);
    EXPECT_EQ(listed(count, names), k.expected) << k.dbms << " " << k.release;
    VL_database_free_list(count, names);
    EXPECT_TRUE(c.worker->failures().empty());
  }
  VL_database_free_list(0, nullptr);
}

TEST(Transactions, AutocommitInterval)
{
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(SetAutoCommit, {Long(0)}, {Long(0)}),
                    fake::request(GetAutoCommit, {}, {Long(0), Long(250)}),
                    fake::request(BeginTransaction, {}, {Long(0)})},
                   peer(90000));
  EXPECT_EQ(VL_connection_set_transaction_autocommit(c.get(), -1), -66);
  EXPECT_EQ(VL_connection_set_transaction_autocommit(c.get(), 0), 0);
  int32_t interval = 0;
  EXPECT_EQ(VL_connection_get_transaction_autocommit(c.get(), &interval), 0);
  EXPECT_EQ(interval, 250);
  EXPECT_EQ(VL_connection_start_transaction(c.get()), 0);
  c->release.release = 89999;
  EXPECT_EQ(VL_connection_get_transaction_autocommit(c.get(), &interval), -88);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace database_test
