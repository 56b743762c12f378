// A feature layer's table made multiversioned and edited under states
// through the listener, its workers and the live cluster: both orders of
// layer and versioning, a failed registration change that takes its
// row-id column back, reads in a state that keep the registered column
// types, a join of a versioned and a plain table in a state, window
// queries in a state over rows written through the insert arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_session.h"
#include "versioned_layers.h"

namespace versioned_layer_requests_end_to_end_test
{
namespace
{

using namespace hub_test;
using namespace versioned_layers;

class VersionedLayerRequests : public LayerSession
{
protected:
  // Rows first..first + count - 1: E2E_ID, NAME "row <id>" and, with
  // shapes, a square; buffered through the insert arrays when asked.
  void insert_rows(const char *table, int32_t first, int32_t count, bool shapes,
                   bool buffered = false)
  {
    char id[] = "E2E_ID", name[] = "NAME", shape_column[] = "SHAPE";
    char *columns[] = {id, name, shape_column};
    ASSERT_EQ(VL_stream_insert_table(stream, table, shapes ? 3 : 2, columns), 0)
        << error_of(stream);
    if (buffered)
      ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    for (int32_t row = first; row < first + count; ++row) {
      const std::string text = "row " + std::to_string(row);
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &row), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 2, text.c_str()), 0);
      VL_SHAPE *shape = shapes ? square(coordref, row * 10.0, row * 10.0, 5) : nullptr;
      if (shape)
        ASSERT_EQ(VL_stream_set_shape(stream, 3, shape), 0);
      const VL_ERROR_CODE written = VL_stream_execute(stream);
      VL_shape_free(shape);
      ASSERT_EQ(written, 0) << error_of(stream);
    }
    if (buffered)
      ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error_of(stream);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  // E2E_ID -> NAME as a query of the table answers them, E2E_ID read as
  // an integer.
  std::string rows_of(const char *table)
  {
    char id[] = "E2E_ID", name[] = "NAME";
    char *columns[] = {id, name};
    std::string table_name = table;
    char *tables[] = {table_name.data()};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    EXPECT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << error_of(stream);
    EXPECT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
    std::vector<std::pair<int32_t, std::string>> rows;
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t key = -1;
      char text[32] = "";
      EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0) << error_of(stream);
      EXPECT_EQ(VL_stream_get_string(stream, 2, text), 0);
      rows.emplace_back(key, text);
    }
    EXPECT_EQ(status, -4) << error_of(stream);
    EXPECT_EQ(VL_stream_close(stream, 1), 0);
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const auto &[key, text] : rows)
      out += (out.empty() ? "" : ",") + std::to_string(key) + ":" + text;
    return out;
  }
  std::string column_types(const char *table)
  {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(VL_table_describe(connection, table, &count, &columns), 0) << error_of(connection);
    std::string out;
    for (int16_t i = 0; i < count; ++i)
      out += std::string(out.empty() ? "" : ",") + columns[i].column_name + ":" +
             std::to_string(columns[i].vlm_type);
    std::free(columns);
    return out;
  }
  // A new stream, in no state.
  void fresh_stream()
  {
    VL_stream_free(stream);
    stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  }
  void remove_table(const char *table)
  {
    VL_layer_delete(connection, table, "SHAPE");
    EXPECT_EQ(VL_table_delete(connection, table), 0) << error_of(connection);
  }

};

// A layer's table becomes multiversioned whether the row-id column comes
// in the same change or an earlier one, and whether the layer or the
// versioning comes first; its rows read the same in a new state.
TEST_F(VersionedLayerRequests, ALayersTableBecomesMultiversionedInEitherOrder)
{
  struct Case {
    const char *table;
    bool layer_first;
    bool rowids_before;
  };
  const Case cases[] = {{"E2E_VL_SAME_ALTER", true, false},
                        {"E2E_VL_EARLIER_ALTER", true, true},
                        {"E2E_VL_VERSIONED_FIRST", false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_NO_FATAL_FAILURE(fresh_stream());
    int32_t state = -1;
    if (c.layer_first) {
      ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, c.table, VL_STORAGE_VLMBINARY, coordref));
      ASSERT_NO_FATAL_FAILURE(insert_rows(c.table, 1, 3, true));
      if (c.rowids_before)
        ASSERT_EQ(register_rowids(connection, c.table, false), 0) << error_of(connection);
      ASSERT_EQ(register_rowids(connection, c.table, true), 0) << error_of(connection);
    } else {
      ASSERT_NO_FATAL_FAILURE(make_table(connection, c.table, VL_STORAGE_VLMBINARY));
      ASSERT_EQ(register_rowids(connection, c.table, true), 0) << error_of(connection);
      ASSERT_NO_FATAL_FAILURE(make_layer(connection, c.table, VL_STORAGE_VLMBINARY, coordref));
      // A versioned table takes rows in a state only.
      state = new_state(connection, 0);
      ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
      ASSERT_NO_FATAL_FAILURE(insert_rows(c.table, 1, 3, true));
    }
    if (state < 0)
      state = new_state(connection, 0);
    ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
    EXPECT_EQ(rows_of(c.table), "1:row 1,2:row 2,3:row 3");
    remove_table(c.table);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// A change that adds the system row-id column and then fails takes the
// column back: the table takes rows as before. A column an earlier change
// added stays.
TEST_F(VersionedLayerRequests, AFailedChangeTakesItsRowIdColumnBack)
{
  struct Case {
    const char *table;
    bool rowids_before;
    const char *columns_after;
  };
  const Case cases[] = {
      {"E2E_VL_REFUSED", false, "E2E_ID:2,NAME:5,SHAPE:8"},
      {"E2E_VL_REFUSED_KEPT", true, "E2E_ID:2,NAME:5,SHAPE:8,OBJECTID:2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_NO_FATAL_FAILURE(fresh_stream());
    ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, c.table, VL_STORAGE_VLMBINARY, coordref));
    ASSERT_NO_FATAL_FAILURE(insert_rows(c.table, 1, 2, true));
    if (c.rowids_before)
      ASSERT_EQ(register_rowids(connection, c.table, false), 0) << error_of(connection);
    // A unique index of the user's refuses versioning.
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE UNIQUE INDEX ") +
                                                            c.table + "_UX ON " + c.table +
                                                            " (NAME)"),
              0);
    EXPECT_EQ(register_rowids(connection, c.table, true), -195);
    EXPECT_EQ(column_types(c.table), c.columns_after);
    ASSERT_NO_FATAL_FAILURE(insert_rows(c.table, 3, 2, true));
    EXPECT_EQ(rows_of(c.table), "1:row 1,2:row 2,3:row 3,4:row 4");
    remove_table(c.table);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// Read in a state, every column is described as it is registered, the
// state's own rows and the base rows alike.
TEST_F(VersionedLayerRequests, ReadsInAStateKeepTheRegisteredColumnTypes)
{
  const char *table = "E2E_VL_TYPES";
  ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table, VL_STORAGE_VLMBINARY, coordref));
  ASSERT_NO_FATAL_FAILURE(insert_rows(table, 1, 2, true));
  ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
  const std::string registered = column_types(table);
  const int32_t state = new_state(connection, 0);
  ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
  ASSERT_NO_FATAL_FAILURE(insert_rows(table, 3, 1, true));

  // Plain reads and reads the database describes through the state's view.
  for (const char *where : {static_cast<const char *>(nullptr), "E2E_ID > 0"}) {
    SCOPED_TRACE(where ? where : "plain");
    char star[] = "*";
    char *columns[] = {star};
    char table_name[] = "E2E_VL_TYPES";
    char *tables[] = {table_name};
    std::string clause = where ? where : "";
    const VL_SQL_CONSTRUCT construct{1, tables, where ? clause.data() : nullptr};
    ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
    ASSERT_EQ(VL_stream_query(stream, 1, columns, &construct), 0) << error_of(stream);
    int16_t count = 0;
    ASSERT_EQ(VL_stream_num_result_columns(stream, &count), 0);
    std::string described;
    for (int16_t i = 1; i <= count; ++i) {
      VL_COLUMN_DEF definition{};
      ASSERT_EQ(VL_stream_describe_column(stream, i, &definition), 0);
      described += std::string(described.empty() ? "" : ",") + definition.column_name + ":" +
                   std::to_string(definition.vlm_type);
    }
    EXPECT_EQ(described, registered);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
    std::vector<int32_t> keys;
    while (VL_stream_fetch(stream) == 0) {
      int32_t key = 0;
      EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0) << error_of(stream);
      keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  remove_table(table);
  EXPECT_EQ(connection->link_lost, 0);
}

// A join of a versioned and a plain table in a state: the versioned one
// read in the state, the plain one as it is.
TEST_F(VersionedLayerRequests, AVersionedAndAPlainTableJoinInAState)
{
  ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, "E2E_VL_VERS", VL_STORAGE_VLMBINARY, coordref));
  ASSERT_NO_FATAL_FAILURE(insert_rows("E2E_VL_VERS", 1, 2, true));
  ASSERT_EQ(register_rowids(connection, "E2E_VL_VERS", true), 0) << error_of(connection);
  const VL_COLUMN_DEF plain[] = {column("E2E_ID", VL_INT32_TYPE, 10),
                                 column("LABEL", VL_STRING_TYPE, 20)};
  ASSERT_EQ(VL_table_create(connection, "E2E_VL_PLAIN", 2, const_cast<VL_COLUMN_DEF *>(plain),
                            nullptr),
            0)
      << error_of(connection);
  for (const char *row : {"1, 'first'", "2, 'second'", "3, 'third'"})
    ASSERT_EQ(stream_test::client_statement(
                  connection, std::string("INSERT INTO E2E_VL_PLAIN VALUES (") + row + ")"),
              0);
  const int32_t state = new_state(connection, 0);
  ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
  ASSERT_NO_FATAL_FAILURE(insert_rows("E2E_VL_VERS", 3, 1, true));

  char id[] = "E2E_VL_VERS.E2E_ID", name[] = "E2E_VL_VERS.NAME", label[] = "E2E_VL_PLAIN.LABEL";
  char *columns[] = {id, name, label};
  char versioned[] = "E2E_VL_VERS", unversioned[] = "E2E_VL_PLAIN";
  char *tables[] = {versioned, unversioned};
  char where[] = "E2E_VL_VERS.E2E_ID = E2E_VL_PLAIN.E2E_ID";
  const VL_SQL_CONSTRUCT construct{2, tables, where};
  ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
  ASSERT_EQ(VL_stream_query(stream, 3, columns, &construct), 0) << error_of(stream);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
  std::vector<std::string> rows;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t key = 0;
    char text[32] = "", other[32] = "";
    EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0) << error_of(stream);
    EXPECT_EQ(VL_stream_get_string(stream, 2, text), 0);
    EXPECT_EQ(VL_stream_get_string(stream, 3, other), 0);
    rows.push_back(std::to_string(key) + ":" + text + ":" + other);
  }
  EXPECT_EQ(status, -4) << error_of(stream);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"1:row 1:first", "2:row 2:second", "3:row 3:third"}));
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  remove_table("E2E_VL_VERS");
  EXPECT_EQ(VL_table_delete(connection, "E2E_VL_PLAIN"), 0);
  EXPECT_EQ(connection->link_lost, 0);
}

// Window queries that select an attribute column only and that select the
// shape too, in the base state and in a child state that added rows, in
// every storage kind: the rows whose squares meet the window, those
// touching its edges included. The base rows are written through the
// buffered insert arrays, three arrays of them, so that windows also meet
// rows on both sides of an array's end and rows of a later array.
TEST_F(VersionedLayerRequests, AWindowInAStateSelectingNoShapeColumn)
{
  const Storage storages[] = {{"E2E_VL_WINDOW", VL_STORAGE_VLMBINARY},
                              {"E2E_VL_WINDOW_BLOB", VL_STORAGE_LOB},
                              {"E2E_VL_WINDOW_WKB", VL_STORAGE_WKB},
                              {"E2E_VL_WINDOW_SDO", VL_STORAGE_EXTERNAL}};
  constexpr int32_t kBaseRows = 250;
  // Row n's square spans n * 10 to n * 10 + 5.
  struct Case {
    Window window;
    std::set<int32_t> base, in_state;
  };
  const Case cases[] = {
      // Row 2 ends on the lower edge, row 5 starts on the upper one.
      {{25, 25, 50, 50}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      // The last row of the first array and the first of the second.
      {{1005, 1005, 1010, 1010}, {100, 101}, {100, 101}},
      {{2011, 2011, 2012, 2012}, {201}, {201}},
      // The last base row, ending on the lower edge, and the state's own.
      {{2505, 2505, 2520, 2520}, {250}, {250, 251, 252}},
  };
  for (const Storage &storage : storages) {
    SCOPED_TRACE(storage.name);
    const char *table = storage.name;
    ASSERT_NO_FATAL_FAILURE(fresh_stream());
    ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table, storage.kind, coordref));
    ASSERT_NO_FATAL_FAILURE(insert_rows(table, 1, kBaseRows, true, true));
    ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
    const int32_t state = new_state(connection, 0);
    ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
    ASSERT_NO_FATAL_FAILURE(insert_rows(table, kBaseRows + 1, 2, true));
    for (const Case &c : cases) {
      for (const int32_t read : {0, state}) {
        for (const bool with_shape : {false, true}) {
          SCOPED_TRACE(std::to_string(c.window.minx) + " state " + std::to_string(read) +
                       (with_shape ? " with SHAPE" : " E2E_ID only"));
          EXPECT_EQ(window_ids(stream, table, coordref, read, c.window, with_shape),
                    read == 0 ? c.base : c.in_state);
        }
      }
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    remove_table(table);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// In one transaction, each row's shape moved by an update of its own in a
// child state (the state set, the update prepared by its condition,
// executed and the stream closed without a reset): the worker stays, and
// the state reads the moved shapes while the base rows keep theirs; in a
// feature table and in an SDO_GEOMETRY column.
TEST_F(VersionedLayerRequests, PerRowUpdatesInAStateKeepTheWorker)
{
  const Storage storages[] = {{"E2E_VL_PER_ROW", VL_STORAGE_VLMBINARY},
                              {"E2E_VL_PER_ROW_SDO", VL_STORAGE_EXTERNAL}};
  for (const Storage &storage : storages) {
    SCOPED_TRACE(storage.name);
    const char *table = storage.name;
    ASSERT_NO_FATAL_FAILURE(fresh_stream());
    ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table, storage.kind, coordref));
    ASSERT_NO_FATAL_FAILURE(insert_rows(table, 1, 12, true));
    ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
    const int32_t state = new_state(connection, 0);
    ASSERT_EQ(VL_connection_start_transaction(connection), 0) << error_of(connection);
    char name[] = "NAME", shape_column[] = "SHAPE";
    char *columns[] = {name, shape_column};
    for (int32_t row = 1; row <= 12; ++row) {
      SCOPED_TRACE(row);
      ASSERT_EQ(VL_stream_set_state(stream, state, 0, 0), 0) << error_of(stream);
      const std::string where = "E2E_ID = " + std::to_string(row);
      ASSERT_EQ(VL_stream_update_table(stream, table, 2, columns, where.c_str()), 0)
          << error_of(stream);
      const std::string text = "moved " + std::to_string(row);
      VL_SHAPE *moved = square(coordref, 5000 + row * 10.0, 5000, 5);
      ASSERT_EQ(VL_stream_set_string(stream, 1, text.c_str()), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 2, moved), 0);
      const VL_ERROR_CODE updated = VL_stream_execute(stream);
      VL_shape_free(moved);
      ASSERT_EQ(updated, 0) << error_of(stream);
      ASSERT_EQ(VL_stream_close(stream, 0), 0);
    }
    ASSERT_EQ(VL_connection_commit_transaction(connection), 0) << error_of(connection);
    ASSERT_EQ(connection->link_lost, 0);

    // The state sees every moved shape, state 0 the stored ones.
    for (const int32_t read : {state, 0}) {
      SCOPED_TRACE(read);
      ASSERT_NO_FATAL_FAILURE(in_state(stream, read));
      char id[] = "E2E_ID";
      char *selected[] = {id, shape_column};
      std::string table_name = table;
      char *tables[] = {table_name.data()};
      const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
      ASSERT_EQ(VL_stream_query(stream, 2, selected, &construct), 0) << error_of(stream);
      ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
      VL_SHAPE *got = nullptr;
      ASSERT_EQ(VL_shape_create(coordref, &got), 0);
      int32_t rows = 0;
      while (VL_stream_fetch(stream) == 0) {
        int32_t key = 0;
        ASSERT_EQ(VL_stream_get_integer(stream, 1, &key), 0);
        ASSERT_EQ(VL_stream_get_shape(stream, 2, got), 0) << error_of(stream);
        VL_ENVELOPE extent{};
        ASSERT_EQ(VL_shape_get_extent(got, 0, &extent), 0);
        EXPECT_EQ(extent.minx, read == 0 ? key * 10.0 : 5000 + key * 10.0) << key;
        ++rows;
      }
      VL_shape_free(got);
      EXPECT_EQ(rows, 12);
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    remove_table(table);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// A versioned table with a LONG RAW column: its values read in the base
// state, in a state that wrote its own and in a child of that state.
TEST_F(VersionedLayerRequests, ALongRawColumnIsReadInEveryState)
{
  const char *table = "E2E_VL_LONG_RAW";
  ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                          " (E2E_ID NUMBER(10), DOC LONG RAW)"),
            0);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_reginfo_set_table_name(registration, table), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                        VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
            0);
  const VL_ERROR_CODE registered = VL_registration_create(connection, registration);
  VL_reginfo_free(registration);
  ASSERT_EQ(registered, 0) << error_of(connection);
  const auto write = [&](int32_t key, const std::string &bytes) {
    char id[] = "E2E_ID", doc[] = "DOC";
    char *columns[] = {id, doc};
    ASSERT_EQ(VL_stream_insert_table(stream, table, 2, columns), 0) << error_of(stream);
    VL_BLOB_INFO blob{};
    blob.blob_length = static_cast<int32_t>(bytes.size());
    blob.blob_buffer = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()));
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_set_blob(stream, 2, &blob), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  };
  ASSERT_NO_FATAL_FAILURE(write(1, std::string(70000, 'b')));
  ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
  const int32_t edit = new_state(connection, 0);
  ASSERT_NO_FATAL_FAILURE(in_state(stream, edit));
  ASSERT_NO_FATAL_FAILURE(write(2, "edited"));
  const int32_t below = new_state(connection, edit);

  struct Case {
    int32_t state;
    const char *expected;
  };
  const Case cases[] = {{0, "1:70000"}, {edit, "1:70000,2:6"}, {below, "1:70000,2:6"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_NO_FATAL_FAILURE(in_state(stream, c.state));
    char id[] = "E2E_ID", doc[] = "DOC";
    char *columns[] = {id, doc};
    char table_name[] = "E2E_VL_LONG_RAW";
    char *tables[] = {table_name};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << error_of(stream);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
    std::vector<std::string> rows;
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t key = 0;
      VL_BLOB_INFO blob{};
      EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0);
      EXPECT_EQ(VL_stream_get_blob(stream, 2, &blob), 0) << error_of(stream);
      rows.push_back(std::to_string(key) + ":" + std::to_string(blob.blob_length));
      VL_blob_free(&blob);
    }
    EXPECT_EQ(status, -4) << error_of(stream);
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const std::string &row : rows)
      out += (out.empty() ? "" : ",") + row;
    EXPECT_EQ(out, c.expected);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  EXPECT_EQ(VL_table_delete(connection, table), 0) << error_of(connection);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace versioned_layer_requests_end_to_end_test
