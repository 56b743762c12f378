// Views against the fake worker, and the constraint statements composed
// from checked names.
#include "test_connection.h"

#include "schema/tables/views/config_rows.h"
#include "schema/tables/views/constraint_statements.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_registration_api.h"
#include "vlm_table_view_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace views_constraints_test
{

namespace
{

using constraint_statements::Kind;
using fake::Long;
using fake::String;

TEST(ConstraintStatements, EachDbmsGetsItsForm)
{
  struct Case {
    Kind kind;
    int32_t dbms;
    const char *storage;
    const char *expected;
  };
  const Case cases[] = {
      {Kind::primary_key, 1, "TABLESPACE IX",
       "ALTER TABLE T ADD CONSTRAINT C PRIMARY KEY (a,b) "
       "USING INDEX TABLESPACE IX"},
      {Kind::primary_key, 1, "", "ALTER TABLE T ADD CONSTRAINT C PRIMARY KEY (a,b)"},
      {Kind::unique, 4, "TABLESPACE IX", "ALTER TABLE T ADD CONSTRAINT C UNIQUE (a,b)"},
      {Kind::unique, 2, "", "ALTER TABLE T ADD CONSTRAINT UNIQUE (a,b) CONSTRAINT C"},
      {Kind::primary_key, 2, "X", "ALTER TABLE T ADD CONSTRAINT PRIMARY KEY (a,b) CONSTRAINT C"},
  };
  for (const Case &k : cases)
    EXPECT_EQ(constraint_statements::add_statement(k.kind, k.dbms, "T", "C", "a,b", k.storage),
              k.expected);
  EXPECT_EQ(constraint_statements::drop_statement("GIS.T", "C"),
            "ALTER TABLE GIS.T DROP CONSTRAINT C");
}

TEST(ConstraintStatements, OnlyCheckedNamesAreJoined)
{
  std::string list;
  const char *columns[] = {"a", "", "b", nullptr};
  ASSERT_EQ(constraint_statements::column_list(4, columns, &list), 0);
  EXPECT_EQ(list, "a,b");
  const char *empty[] = {"", nullptr};
  EXPECT_EQ(constraint_statements::column_list(2, empty, &list), -66);
  const char *injected[] = {"a) ; DROP TABLE t --"};
  EXPECT_EQ(constraint_statements::column_list(1, injected, &list), -66);
  const char *long_name[] = {"c123456789012345678901234567890x"};
  EXPECT_EQ(constraint_statements::column_list(1, long_name, &list), -66);

  EXPECT_TRUE(constraint_statements::table_identifier("GIS.ROADS"));
  EXPECT_TRUE(constraint_statements::table_identifier("DB.GIS.ROADS_2"));
  for (const char *bad : {"", "ROADS;", "GIS..ROADS", "A.B.C.D", "1ROADS", "ROADS X", "R'S"})
    EXPECT_FALSE(constraint_statements::table_identifier(bad)) << bad;
  EXPECT_FALSE(constraint_statements::identifier("C x", 192));
  EXPECT_TRUE(constraint_statements::storage_clause_ok("TABLESPACE IX PCTFREE 10"));
  EXPECT_FALSE(constraint_statements::storage_clause_ok("TABLESPACE IX; DROP TABLE T"));
  EXPECT_FALSE(constraint_statements::storage_clause_ok("TABLESPACE IX --"));
}

TEST(ConfigRows, TheKeywordsOwnRowWinsOverTheDefaults)
{
  struct Row {
    const char *keyword, *config;
  };
  struct Case {
    bool fallback;
    std::vector<Row> rows;
    const char *kept;
    size_t taken; // rows taken before the look-up ended
  };
  const std::string longer(100, 'x');
  const Case cases[] = {
      {true, {{"DEFAULTS", "TABLESPACE D"}, {"ROADS", "TABLESPACE R"}}, "TABLESPACE R", 2},
      {true, {{"ROADS", "TABLESPACE R"}, {"DEFAULTS", "TABLESPACE D"}}, "TABLESPACE R", 1},
      {true, {{"defaults", "TABLESPACE D"}}, "TABLESPACE D", 1},
      {true, {{"ROADS", ""}, {"DEFAULTS", "TABLESPACE D"}}, "TABLESPACE D", 2},
      {false, {{"DEFAULTS", "TABLESPACE D"}, {"ROADS", "TABLESPACE R"}}, "TABLESPACE D", 1},
      {true, {{"DEFAULTS", "D"}, {"ROADS", longer.c_str()}}, longer.c_str(), 2},
      {false, {}, nullptr, 0},
  };
  for (const Case &k : cases) {
    ConfigRows rows(k.fallback);
    size_t taken = 0;
    for (const Row &row : k.rows) {
      ++taken;
      if (rows.take(row.keyword, row.config) != 0)
        break;
    }
    EXPECT_EQ(taken, k.taken);
    if (k.kept == nullptr)
      EXPECT_EQ(rows.kept(), nullptr);
    else
      EXPECT_STREQ(rows.kept(), k.kept);
    std::free(rows.release());
  }
}

class Views : public ::testing::TestWithParam<CH_KIND>
{
};

TEST_P(Views, ViewsSendTheirColumnsAndTheConstruct)
{
  const std::string longest(259, 'c');
  fake::Step view = fake::request(TableCreateView,
                                  {String("ROAD_VIEW"), fake::Short(0), fake::Short(2),
                                   fake::DynamicString("NAME"), fake::DynamicString(longest)},
                                  {Long(0)});
  view.read_more = [](CHANLSYS *channel) {
    VL_SQL_CONSTRUCT construct{};
    if (CH_read_construct(channel, &construct) != 0)
      return -1;
    const bool same = construct.num_tables == 1 && std::strcmp(construct.tables[0], "ROADS") == 0 &&
                      std::strcmp(construct.where, "ID > 3") == 0;
    std::free(construct.tables);
    std::free(construct.where);
    return same ? 0 : -1;
  };
  TestConnection c(
      GetParam(),
      {view, fake::request(TableCreateIMVView, {String("ROADS"), String("ROADS_MV")}, {Long(0)}),
       fake::request(TableDeleteIMVView, {String("ROADS")}, {Long(-220)})});
  char table[] = "ROADS";
  char *tables[] = {table};
  char where[] = "ID > 3";
  VL_SQL_CONSTRUCT construct{1, tables, where};
  const char *columns[] = {"NAME", longest.c_str()};
  const std::string too_long(260, 'c');
  const char *bad_columns[] = {"NAME", too_long.c_str()};
  EXPECT_EQ(VL_table_create_view(c.get(), "ROAD_VIEW", 0, 300, nullptr, columns, &construct), -66);
  EXPECT_EQ(VL_table_create_view(c.get(), "ROAD_VIEW", 0, 2, nullptr, bad_columns, &construct),
            -56);
  EXPECT_EQ(VL_table_create_view(c.get(), "ROAD_VIEW", 0, 2, nullptr, columns, nullptr), -65);
  EXPECT_EQ(VL_table_create_view(c.get(), "ROAD_VIEW", 0, 2, nullptr, columns, &construct), 0);
  EXPECT_EQ(VL_table_create_mv_view(c.get(), "   ", "ROADS_MV"), -220);
  EXPECT_EQ(VL_table_create_mv_view(c.get(), "ROADS", std::string(160, 'v').c_str()), -66);
  EXPECT_EQ(VL_table_create_mv_view(c.get(), "ROADS", "ROADS_MV"), 0);
  EXPECT_EQ(VL_table_delete_mv_view(c.get(), "ROADS"), -220);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

TEST_P(Views, ConstraintsAreCheckedAndRefusedOnMultiversionedTables)
{
  fake::Options old;
  old.release = 80999; // no storage keywords: no look-up stream
  fake::Step registration = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
  registration.answer_more = [](CHANLSYS *channel) {
    VL_REGINFO record{};
    VLS_initialize_reginfo(&record);
    record.reg_id = 4;
    std::strcpy(record.table_name, "ROADS");
    record.flags = 0xB;
    return CH_write_registration(channel, &record);
  };
  TestConnection c(GetParam(), {registration}, old);
  const char *columns[] = {"a", "", "b"};
  const char *empty[] = {"", ""};
  const char *injected[] = {"a) ON DELETE CASCADE"};
  EXPECT_EQ(VL_table_create_primarykey_constraint(c.get(), "ROADS", 3, columns, "PK", nullptr),
            -65);
  EXPECT_EQ(VL_table_create_primarykey_constraint(c.get(), "ROADS", 0, columns, "PK", ""), -66);
  EXPECT_EQ(VL_table_create_primarykey_constraint(c.get(), "ROADS", 2, empty, "PK", ""), -66);
  EXPECT_EQ(VL_table_create_unique_constraint(c.get(), "ROADS", 1, injected, "UK", ""), -66);
  EXPECT_EQ(VL_table_create_unique_constraint(c.get(), "ROADS x", 3, columns, "UK", ""), -66);
  EXPECT_EQ(VL_table_create_unique_constraint(c.get(), "ROADS", 3, columns, "U K", ""), -66);
  EXPECT_EQ(VL_table_create_primarykey_constraint(c.get(), "ROADS", 3, columns, "PK", ""), -326);
  EXPECT_EQ(VL_table_delete_constraint(c.get(), "ROADS", std::string(193, 'c').c_str()), -66);
  EXPECT_EQ(VL_table_delete_constraint(c.get(), "ROADS; DROP TABLE X", "PK"), -66);
  EXPECT_EQ(c.worker->count(CreateStream), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

TEST_P(Views, AConstraintOnAnUnregisteredTableRunsItsStatementOnAStream)
{
  fake::Options old;
  old.release = 80999;
  constexpr int32_t kStream = 17;
  fake::Step prepare = fake::request(
      PrepareSql,
      {Long(kStream), fake::DynamicString("ALTER TABLE GIS.ROADS ADD CONSTRAINT ROADS_PK PRIMARY "
                                          "KEY (a,b)")},
      {Long(0)});
  prepare.answer_more = [](CHANLSYS *channel) { return CH_write_column_def(channel, 0, nullptr); };
  TestConnection c(
      GetParam(),
      {fake::request(RegistrationGetByName, {String("GIS.ROADS")}, {Long(-220)}),
       fake::request(TableGetPermissions, {String("GIS.ROADS")}, {Long(0), Long(0x1e)}),
       fake::request(CreateStream, {},
                     {Long(kStream), Long(4096), Long(8192), Long(10), Long(16384)}),
       prepare, fake::request(ExecuteSql, {Long(kStream)}, {Long(-51)}),
       fake::request(CloseStream, {Long(kStream), fake::Any(fake::Kind::Long)}, {Long(0)}),
       fake::request(DeleteStream, {Long(kStream)}, {Long(0)})},
      old);
  const char *columns[] = {"a", "", "b"};
  EXPECT_EQ(VL_table_create_primarykey_constraint(c.get(), "GIS.ROADS", 3, columns, "ROADS_PK", ""),
            -51);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Views, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace views_constraints_test
