// Table definitions, column descriptions, qualified names and attribute
// statistics as a client reaches them: through the listener, a worker and
// the live cluster, with the public calls. The registered-column requests
// are not built yet and come back -83. The connection stays in step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <strings.h>

#include "client_statements.h"
#include "connection/request_frame.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_channel_records.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_registration_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_table_view_api.h"
#include "vlm_write_api.h"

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

class TableRequests : public ClientSession
{
protected:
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
};

TEST_F(TableRequests, ATableIsMadeDescribedChangedAndDeletedThroughTheWorker)
{
  VL_table_delete(connection, "E2E_LOTS");
  VL_table_delete(connection, kTable);
  const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("NAME", 5, 20),
                                   column("AREA", VL_FLOAT64_TYPE)};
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
    listed =
        listed || strcasecmp(tables[i], (std::string(DB_TEST_USER) + "." + kTable).c_str()) == 0;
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

// A client's table from creation to removal: described, listed, widened
// (its registered columns follow), given a UUID column, measured, renamed
// and deleted, leaving nothing in the catalogue.
TEST_F(TableRequests, ATableLivesFromCreationToRemoval)
{
  VL_table_delete(connection, "E2E_FIVE");
  VL_table_delete(connection, "E2E_FIVE_RENAMED");
  VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("NAME", 5, 20),
                             column("AREA", VL_FLOAT64_TYPE), column("SMALL", VL_INT16_TYPE),
                             column("BORN", VL_DATE_TYPE)};
  ASSERT_EQ(VL_table_create(connection, "E2E_FIVE", 5, columns, nullptr), 0)
      << connection->error.err_msg1;
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(VL_table_describe(connection, "E2E_FIVE", &count, &described), 0);
  EXPECT_EQ(count, 5);
  VL_table_free_descriptions(described);
  int32_t num_tables = 0;
  char **tables = nullptr;
  ASSERT_EQ(VL_table_list(connection, 0x02, &num_tables, &tables), 0);
  int32_t listed = 0;
  for (int32_t i = 0; i < num_tables; ++i)
    listed += std::strstr(tables[i], "E2E_FIVE") != nullptr ? 1 : 0;
  EXPECT_EQ(listed, 1);
  VL_table_free_list(num_tables, tables);

  const VL_COLUMN_DEF extra = column("OWNER_NAME", 5, 30);
  ASSERT_EQ(VL_table_add_column(connection, "E2E_FIVE", &extra), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_table_describe(connection, "E2E_FIVE", &count, &described), 0);
  EXPECT_EQ(count, 6);
  VL_table_free_descriptions(described);
  VL_COLUMNINFO **registered = nullptr;
  int16_t registered_count = 0;
  const VL_ERROR_CODE listed_columns =
      VL_table_get_column_list(connection, "E2E_FIVE", &registered, &registered_count);
  if (listed_columns == 0) {
    EXPECT_EQ(registered_count, 6);
    VL_table_free_column_list(registered_count, registered);
  } else {
    EXPECT_EQ(listed_columns, -220) << "a table the client made is not registered";
  }

  for (int32_t id = 1; id <= 100; ++id)
    ASSERT_EQ(stream_test::client_statement(connection, "INSERT INTO E2E_FIVE (ID) VALUES (" +
                                                            std::to_string(id) + ")"),
              0);
  ASSERT_EQ(VL_table_add_uuid_column(connection, "E2E_FIVE", "GUID"), 0)
      << connection->error.err_msg1;
  // Filling it needs a row-id column: the registration that creation made
  // has none until the program names one.
  EXPECT_EQ(VL_table_populate_uuid_column(connection, "E2E_FIVE", "GUID"), -169);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_registration_get_info(connection, "E2E_FIVE", registration), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "ID", VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER),
            0);
  ASSERT_EQ(VL_registration_alter(connection, registration), 0) << connection->error.err_msg1;
  VL_reginfo_free(registration);
  ASSERT_EQ(VL_table_populate_uuid_column(connection, "E2E_FIVE", "GUID"), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(DISTINCT guid) || '/' || count(*) FROM " +
                std::string(DB_TEST_USER) + ".e2e_five WHERE guid IS NOT NULL"),
            "100/100");

  char table_name[] = "E2E_FIVE";
  char *construct_tables[] = {table_name};
  VL_SQL_CONSTRUCT construct{1, construct_tables, nullptr};
  VL_STATS *stats = nullptr;
  ASSERT_EQ(VL_table_calculate_stats(connection, "ID", 0x05, &construct, 0, &stats), 0)
      << connection->error.err_msg1;
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->min, 1);
  EXPECT_EQ(stats->max, 100);
  VL_table_free_stats(stats);

  ASSERT_EQ(VL_table_rename(connection, "E2E_FIVE", "E2E_FIVE_RENAMED"), 0);
  ASSERT_EQ(VL_table_delete(connection, "E2E_FIVE_RENAMED"), 0);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM pg_tables WHERE tablename LIKE 'e2e_five%'"),
            "0");
  expect_link_in_step();
}

// The type of a stored column as the database's catalogue names it.
std::string stored_type(const char *table, const char *column)
{
  return worker_test::worker_database->superuser(
      std::string("SELECT data_type FROM oracompat.all_tab_columns WHERE table_name = '") + table +
      "' AND column_name = '" + column + "'");
}

// A binary column takes the type the default keyword names for it and
// keeps a value of 100,000 bytes whole; a second LONG RAW column is
// refused when the table is made, as the database refuses it, and nothing
// of that table stays.
TEST_F(TableRequests, BinaryColumnsTakeTheKeywordsTypeAndOneLongRawATable)
{
  VL_table_delete(connection, "E2E_BYTES");
  VL_table_delete(connection, "E2E_TWO_LONGS");
  const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("B1", VL_BLOB_TYPE),
                                   column("B2", VL_BLOB_TYPE)};
  ASSERT_EQ(VL_table_create(connection, "E2E_BYTES", 2, columns, nullptr), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(stored_type("E2E_BYTES", "B1"), "LONG RAW");

  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7 % 251);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", b1[] = "B1";
  char *names[] = {id, b1};
  ASSERT_EQ(VL_stream_insert_table(stream, "E2E_BYTES", 2, names), 0);
  const int32_t key = 1;
  VL_BLOB_INFO value{static_cast<int32_t>(bytes.size()),
                     reinterpret_cast<unsigned char *>(bytes.data())};
  ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
  ASSERT_EQ(VL_stream_set_blob(stream, 2, &value), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  VL_stream_free(stream);

  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char table_name[] = "E2E_BYTES";
  char *tables[] = {table_name};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, names, &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_fetch(stream), 0) << connection->error.err_msg1;
  VL_BLOB_INFO read{};
  ASSERT_EQ(VL_stream_get_blob(stream, 2, &read), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(read.blob_buffer),
                        static_cast<size_t>(read.blob_length)),
            bytes);
  VL_blob_free(&read);
  VL_stream_free(stream);

  EXPECT_EQ(VL_table_create(connection, "E2E_TWO_LONGS", 3, columns, nullptr), -51);
  VL_ERROR refusal{};
  EXPECT_EQ(VL_connection_get_ext_error(connection, &refusal), 0);
  EXPECT_EQ(refusal.ext_error, 1754) << refusal.err_msg1 << " | " << refusal.err_msg2;
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  EXPECT_EQ(VL_table_describe(connection, "E2E_TWO_LONGS", &count, &described), -37);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  EXPECT_EQ(VL_registration_get_info(connection, "E2E_TWO_LONGS", registration), -220);
  VL_reginfo_free(registration);
  EXPECT_EQ(VL_table_delete(connection, "E2E_BYTES"), 0) << connection->error.err_msg1;
  expect_link_in_step();
}

// String parameters of a query reach the worker with the query and their
// values with each execution, set on the stream or in a query description.
TEST_F(TableRequests, AQueryCarriesItsBoundStringsToTheWorker)
{
  VL_table_delete(connection, "E2E_NAMES");
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_NAMES (ID INTEGER, NAME VARCHAR2(20))"),
            0);
  ASSERT_EQ(stream_test::client_statement(connection, "INSERT INTO E2E_NAMES VALUES (1, 'one')"),
            0);
  ASSERT_EQ(
      stream_test::client_statement(connection, "INSERT INTO E2E_NAMES VALUES (2, 'O''Brien')"), 0);
  char table[] = "E2E_NAMES", where[] = "NAME = ?", id[] = "ID";
  char *tables[] = {table}, *columns[] = {id};
  VL_SQL_CONSTRUCT construct{1, tables, where};
  char name[32] = "O'Brien";
  int16_t indicator = VL_IND_VALUE;
  auto first_id = [&](VL_STREAM *stream) {
    int32_t value = 0;
    if (VL_stream_execute(stream) != 0 || VL_stream_fetch(stream) != 0 ||
        VL_stream_get_integer(stream, 1, &value) != 0)
      return -1;
    return static_cast<int>(value);
  };

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_STRING_TYPE, 20, name, &indicator), 0);
  ASSERT_EQ(VL_stream_query(stream, 1, columns, &construct), 0);
  EXPECT_EQ(first_id(stream), 2);
  std::strcpy(name, "one");
  EXPECT_EQ(first_id(stream), 1);
  VL_stream_free(stream);

  VL_QUERYINFO *query = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&query), 0);
  ASSERT_EQ(VL_queryinfo_set_tables(query, 1, tables, nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_columns(query, 1, columns), 0);
  ASSERT_EQ(VL_queryinfo_set_where_clause(query, where), 0);
  ASSERT_EQ(VL_queryinfo_set_dynamic_bind(query, 1, VL_STRING_TYPE, 20, name, &indicator), 0);
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_query_with_info(stream, query), 0);
  EXPECT_EQ(first_id(stream), 1);
  VL_stream_free(stream);
  VL_queryinfo_free(query);

  // A prepared delete takes its bound strings the same way; executed again
  // it finds nothing.
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_delete_table(stream, "E2E_NAMES", where), 0);
  std::strcpy(name, "O'Brien");
  ASSERT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_STRING_TYPE, 20, name, &indicator), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_stream_execute(stream), -1002);
  VL_stream_free(stream);
  EXPECT_EQ(worker_test::worker_database->superuser("SELECT string_agg(name, ',') FROM " +
                                                    std::string(DB_TEST_USER) + ".e2e_names"),
            "one");
  EXPECT_EQ(VL_table_delete(connection, "E2E_NAMES"), 0);
  expect_link_in_step();
}

// A constraint takes the index storage of its keyword, looked up in the
// storage keyword table with the keyword and parameter as values.
TEST_F(TableRequests, ConstraintsTakeTheStorageOfTheirKeyword)
{
  struct Case {
    const char *keyword;
    int32_t fallback;
    const char *found; // nullptr: no row
  } cases[] = {
      {"DEFAULTS", 0, "PCTFREE 0 INITRANS 4 NOLOGGING"},
      {"defaults", 0, "PCTFREE 0 INITRANS 4 NOLOGGING"},
      {"NO_SUCH_KEYWORD", 0, nullptr},
      {"NO_SUCH_KEYWORD", 1, "PCTFREE 0 INITRANS 4 NOLOGGING"},
      {"X' OR '1'='1", 0, nullptr},
  };
  for (const Case &c : cases) {
    char *found = nullptr;
    EXPECT_EQ(
        S_connection_get_config_str(connection, c.keyword, "B_INDEX_USER", &found, c.fallback), 0)
        << c.keyword;
    EXPECT_STREQ(found, c.found) << c.keyword;
    std::free(found);
  }

  VL_table_delete(connection, "E2E_KEYED");
  ASSERT_EQ(stream_test::client_statement(
                connection, "CREATE TABLE E2E_KEYED (ID INTEGER NOT NULL, CODE VARCHAR2(8))"),
            0);
  const char *id[] = {"ID"};
  const char *code[] = {"CODE"};
  EXPECT_EQ(VL_table_create_primarykey_constraint(connection, "E2E_KEYED", 1, id, "E2E_KEYED_PK",
                                                  "DEFAULTS"),
            0)
      << connection->error.err_msg1;
  EXPECT_EQ(VL_table_create_unique_constraint(connection, "E2E_KEYED", 1, code, "E2E_KEYED_UK", ""),
            0)
      << connection->error.err_msg1;
  EXPECT_EQ(stream_test::client_statement(connection, "INSERT INTO E2E_KEYED VALUES (1, 'a')"), 0);
  EXPECT_NE(stream_test::client_statement(connection, "INSERT INTO E2E_KEYED VALUES (1, 'b')"), 0)
      << "the primary key holds";
  EXPECT_EQ(VL_table_delete_constraint(connection, "E2E_KEYED", "E2E_KEYED_PK"), 0);
  EXPECT_EQ(stream_test::client_statement(connection, "INSERT INTO E2E_KEYED VALUES (1, 'b')"), 0);
  EXPECT_EQ(VL_table_delete(connection, "E2E_KEYED"), 0);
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

// The worker's answer to a metadata delete by condition, the request
// written frame by frame.
TEST_F(TableRequests, AMetadataDeleteWhoseConditionIsTwoClausesDeletesNothing)
{
  VL_table_delete(connection, kTable);
  const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE)};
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
  const std::string rows =
      "SELECT count(*) FROM vlm.metadata WHERE object_name = '" + std::string(kTable) + "'";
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
