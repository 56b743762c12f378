// Table definitions, column descriptions, qualified names and attribute
// statistics as a client reaches them: through the listener, a worker and
// the live cluster, with the public calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hub_fixture.h"
#include "vlm_columninfo_api.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace table_requests_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kTable[] = "E2E_PARCELS";
constexpr char kRenamed[] = "E2E_LOTS";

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

  // Whether the user's table list names `table`, qualified or not.
  bool listed(const char *table)
  {
    int32_t count = 0;
    char **tables = nullptr;
    EXPECT_EQ(VL_table_list(connection, VL_TABLE_SELECT_PRIVILEGE, &count, &tables), 0);
    bool found = false;
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = tables[i];
      const size_t dot = name.rfind('.');
      found |= (dot == std::string::npos ? name : name.substr(dot + 1)) == table;
    }
    VL_table_free_list(count, tables);
    return found;
  }

  // Rows with ID 1 to `rows`.
  void insert_ids(int32_t rows)
  {
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID";
    char *columns[] = {id};
    ASSERT_EQ(VL_stream_insert_table(stream, kTable, 1, columns), 0);
    for (int32_t value = 1; value <= rows; ++value) {
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &value), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0);
    }
    EXPECT_EQ(VL_stream_free(stream), 0);
  }

  Hub &hub = plain_hub();
  VL_CONNECTION *connection = nullptr;
};

TEST_F(TableRequests, ATableIsMadeDescribedFilledMeasuredRenamedAndDropped)
{
  const VL_COLUMN_DEF columns[] = {column("ID", VL_COLUMN_INT32), column("NAME", 5, 20),
                                   column("AREA", VL_COLUMN_FLOAT64), column("BORN", 7),
                                   column("CODE", VL_COLUMN_INT16)};
  ASSERT_EQ(VL_table_create(connection, kTable, 5, columns, nullptr), 0);

  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(VL_table_describe(connection, kTable, &count, &described), 0);
  ASSERT_EQ(count, 5);
  std::vector<std::string> names;
  for (int16_t i = 0; i < count; ++i)
    names.emplace_back(described[i].column_name);
  VL_table_free_descriptions(described);
  EXPECT_NE(std::find(names.begin(), names.end(), "AREA"), names.end());
  EXPECT_TRUE(listed(kTable));

  const VL_COLUMN_DEF extra = column("OWNER_NAME", 5, 30);
  ASSERT_EQ(VL_table_add_column(connection, kTable, &extra), 0);
  VL_COLUMNINFO **registered = nullptr;
  int16_t registered_count = 0;
  ASSERT_EQ(VL_table_get_column_list(connection, kTable, &registered, &registered_count), 0);
  EXPECT_EQ(registered_count, 6);
  VL_table_free_column_list(registered_count, registered);

  insert_ids(100);
  char table[sizeof kTable];
  std::strcpy(table, kTable);
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_STATS *stats = nullptr;
  ASSERT_EQ(VL_table_calculate_stats(connection, "ID", VL_STATS_MIN | VL_STATS_MAX, &construct, 0,
                                     &stats),
            0);
  EXPECT_EQ(stats->min, 1);
  EXPECT_EQ(stats->max, 100);
  VL_table_free_stats(stats);

  ASSERT_EQ(VL_table_rename(connection, kTable, kRenamed), 0);
  EXPECT_FALSE(listed(kTable));
  EXPECT_TRUE(listed(kRenamed));
  ASSERT_EQ(VL_table_delete(connection, kRenamed), 0);
  EXPECT_FALSE(listed(kRenamed));
}

} // namespace

} // namespace table_requests_end_to_end_test
