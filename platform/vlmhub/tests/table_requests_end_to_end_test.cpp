// Table definitions, column descriptions, qualified names and attribute
// statistics as a client reaches them: through the listener, a worker and
// the live cluster, with the public calls. The registered-column requests
// are not built yet and come back -83. The connection stays in step.
#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <functional>
#include <string>

#include "connection/request_frame.h"
#include "hub_fixture.h"
#include "vlm_channel_records.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_queryinfo_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"

namespace table_requests_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kTable[] = "E2E_PARCELS";

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  return definition;
}

class TableRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    VL_ERROR error{};
    ASSERT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &connection),
              0)
        << error.vlm_error << " " << error.err_msg1;
  }
  void TearDown() override
  {
    if (connection != nullptr)
      VL_connection_free(connection);
  }

  // The link is still in step: a request of another family answers.
  void expect_link_in_step()
  {
    VL_RELEASE release{};
    EXPECT_EQ(VL_connection_get_release(connection, &release), 0);
    char user[VL_NAME_SIZE] = "";
    EXPECT_EQ(VL_connection_get_user_name(connection, user), 0);
    EXPECT_STRCASEEQ(user, DB_TEST_USER);
    EXPECT_EQ(connection->link_lost, 0);
  }

  Hub &hub = plain_hub();
  VL_CONNECTION *connection = nullptr;
};

TEST_F(TableRequests, ATableIsMadeDescribedChangedAndDeletedThroughTheWorker)
{
  VL_table_delete(connection, "E2E_LOTS");
  VL_table_delete(connection, kTable);
  const VL_COLUMN_DEF columns[] = {column("ID", VL_COLUMN_INT32), column("NAME", 5, 20),
                                   column("AREA", VL_COLUMN_FLOAT64)};
  ASSERT_EQ(VL_table_create(connection, kTable, 3, columns, nullptr), 0)
      << connection->error.err_msg1;
  const VL_COLUMN_DEF extra = column("OWNER_NAME", 5, 30);
  ASSERT_EQ(VL_table_add_column(connection, kTable, &extra), 0) << connection->error.err_msg1;

  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(VL_table_describe(connection, kTable, &count, &described), 0);
  std::string names;
  for (int16_t i = 0; i < count; ++i)
    names += std::string(described[i].column_name) + " ";
  EXPECT_EQ(names, "ID NAME AREA OWNER_NAME ");
  VL_table_free_descriptions(described);

  int32_t num_tables = 0, permissions = 0;
  char **tables = nullptr;
  ASSERT_EQ(VL_table_list(connection, 0x02, &num_tables, &tables), 0);
  bool listed = false;
  for (int32_t i = 0; i < num_tables; ++i)
    listed = listed || strcasecmp(tables[i], (std::string(DB_TEST_USER) + "." + kTable).c_str()) == 0;
  EXPECT_TRUE(listed);
  VL_table_free_list(num_tables, tables);
  EXPECT_EQ(VL_table_get_permissions(connection, kTable, &permissions), 0);
  EXPECT_EQ(permissions, 30);

  EXPECT_EQ(VL_table_drop_column(connection, kTable, "OWNER_NAME"), 0);
  EXPECT_EQ(VL_table_rename(connection, kTable, "E2E_LOTS"), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_table_truncate(connection, "E2E_LOTS"), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_table_delete(connection, "E2E_LOTS"), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_table_describe(connection, "E2E_LOTS", &count, &described), -37);
  expect_link_in_step();
}

TEST_F(TableRequests, TheRegisteredColumnRequestsCrossTheLink)
{
  VL_COLUMNINFO *changed = nullptr;
  ASSERT_EQ(VL_columninfo_create(&changed), 0);
  int16_t count = 7;
  VL_COLUMNINFO **registered = nullptr;
  // The registered columns are read and altered by the worker: a table
  // that is not registered has none.
  EXPECT_EQ(VL_table_get_column_list(connection, kTable, &registered, &count), -220);
  EXPECT_EQ(VL_table_alter_column(connection, kTable, changed), -220);
  EXPECT_EQ(connection->error.vlm_error, -220);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(registered, nullptr);
  VL_columninfo_free(changed);

  // Statistics are computed by the worker: of a table that does not exist
  // there are none.
  char table_name[sizeof kTable];
  std::strcpy(table_name, kTable);
  char *construct_tables[] = {table_name};
  VL_SQL_CONSTRUCT construct{1, construct_tables, nullptr};
  VL_STATS *stats = nullptr;
  EXPECT_EQ(VL_table_calculate_stats(connection, "ID", 0x05, &construct, 0, &stats), -37);
  EXPECT_EQ(stats, nullptr);
  expect_link_in_step();
}

// Metadata requests have no public calls yet: they are written as the
// client library frames requests.
TEST_F(TableRequests, AMetadataDeleteWhoseConditionIsTwoClausesDeletesNothing)
{
  VL_table_delete(connection, kTable);
  const VL_COLUMN_DEF columns[] = {column("ID", VL_COLUMN_INT32)};
  ASSERT_EQ(VL_table_create(connection, kTable, 1, columns, nullptr), 0)
      << connection->error.err_msg1;
  VL_METADATAINFO record{};
  std::memcpy(record.tag, "MtD", 4);
  std::strcpy(record.class_name, "survey");
  std::strcpy(record.property, "area");
  std::strcpy(record.value, "12");
  const auto add = [&](CHANLSYS *channel) {
    return request_frame::all_sent(CH_write_string(channel, kTable) == 0 &&
                                   CH_write_long(channel, 1) == 0 &&
                                   CH_write_metadata(channel, &record) == 0);
  };
  ASSERT_EQ(request_frame::run(connection, static_cast<CH_COMMAND_CODE>(174),
                               request_frame::no_checks, add, request_frame::nothing),
            0)
      << connection->error.err_msg1;
  const auto delete_where = [&](const char *where) {
    return request_frame::run(
        connection, static_cast<CH_COMMAND_CODE>(176), request_frame::no_checks,
        [&](CHANLSYS *channel) {
          return request_frame::all_sent(CH_write_string(channel, kTable) == 0 &&
                                         CH_write_dynamic_string(channel, where) == 0);
        },
        request_frame::nothing);
  };
  const std::string rows = "SELECT count(*) FROM vlm.metadata WHERE object_name = '" +
                           std::string(kTable) + "'";
  EXPECT_EQ(delete_where("1=1) OR (1=1"), -66);
  EXPECT_EQ(worker_test::worker_database->superuser(rows), "1");
  EXPECT_EQ(delete_where("property = 'area'"), 0) << connection->error.err_msg1;
  EXPECT_EQ(worker_test::worker_database->superuser(rows), "0");
  EXPECT_EQ(VL_table_delete(connection, kTable), 0) << connection->error.err_msg1;
  expect_link_in_step();
}

TEST_F(TableRequests, TheStreamVariantOfTheStatisticsReachesTheDatabase)
{
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  VL_QUERYINFO *query = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&query), 0);
  char table_name[sizeof kTable], id[] = "ID";
  std::strcpy(table_name, kTable);
  char *tables[] = {table_name};
  char *columns[] = {id};
  ASSERT_EQ(VL_queryinfo_set_tables(query, 1, tables, nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_columns(query, 1, columns), 0);
  // As on the connection: of a table that does not exist there are none.
  VL_STATS *stats = nullptr;
  EXPECT_EQ(VL_stream_calculate_table_statistics(stream, "ID", 0x05, query, 0, &stats), -37);
  EXPECT_EQ(stats, nullptr);
  VL_queryinfo_free(query);
  expect_link_in_step();
  VL_stream_free(stream);
}

TEST_F(TableRequests, NamesFollowTheRulesTheWorkerTellsOnce)
{
  char name[VL_QUALIFIED_NAME_SIZE] = "";
  ASSERT_EQ(VL_table_make_qualified_name(connection, "db", "u", "t", nullptr, name), 0);
  EXPECT_STREQ(name, "u.t");
  ASSERT_EQ(VL_table_make_qualified_name(connection, nullptr, "u", "t", "c", name), 0);
  EXPECT_STREQ(name, "u.t.c");
  EXPECT_EQ(connection->qualify_flags & VL_QUALIFY_RULES_KNOWN, VL_QUALIFY_RULES_KNOWN);

  char database[VL_QUALIFIED_PART_SIZE] = "-", owner[VL_QUALIFIED_PART_SIZE] = "";
  char table[VL_QUALIFIED_TABLE_SIZE] = "", column_part[VL_QUALIFIED_PART_SIZE] = "";
  ASSERT_EQ(VL_table_parse_qualified_name(connection, "t.col..sub", database, owner, table,
                                          column_part, 1),
            0);
  EXPECT_STREQ(table, "t");
  EXPECT_STREQ(column_part, "col..sub");
  EXPECT_STREQ(database, "");
  expect_link_in_step();
}

} // namespace

} // namespace table_requests_end_to_end_test
