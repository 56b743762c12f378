// Versioned updates on hand-made versioned tables: PARCELS of registration
// 7 with its tables A7 and D7, read in state 2 of the tree 0 -> 1 -> 2
// beside 0 -> 3. State 2 sees base rows 1, 3 and 4, row 2 as changed in
// state 1, row 6 added in state 2, and base rows 11 and 12; row 5 (added
// in 1) was deleted in 2.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/stream/stream.h"
#include "logfiles/tests/database/fixture.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_dbstate_updates.h"
#include "vlm_row.h"

namespace vlmdb::test
{

class UpdateState : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
    make_state_tree();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    make_versioned_tables(c.get(), "parcels", 7,
                          "objectid INTEGER, name VARCHAR2(20), area INTEGER");
    c.sql("INSERT INTO parcels VALUES (1, 'one', 10), (2, 'two', 20), (3, 'three', 30), "
          "(4, 'four', 40), (11, 'eleven', 110), (12, 'twelve', 120)");
    c.sql("INSERT INTO a7 VALUES (2, 'two in 1', 21, 1), (5, 'five', 50, 1), "
          "(6, 'six', 60, 2), (7, 'seven', 70, 3)");
    c.sql("INSERT INTO d7 VALUES (0, 2, 1), (1, 5, 2)");
    VL_STREAM_SPEC spec{}; // the worker's defaults: copies are buffered in arrays
    spec.max_array_size = 100;
    spec.attribute_bytes = 50000;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "update", spec), 0);
    registration = versioned_registration(7, "PARCELS", 0x1 | 0x2 | 0x8);
    one_table_filter("PARCELS", 7, view_columns, 3, &table, &filter);
    read_state(c.get(), &filter, STATE_FILTER_NORMAL, 2);
    std::strcpy(columns[0].column_name, "NAME");
    columns[0].vlm_type = VL_STRING_TYPE;
    columns[0].size = 20;
    std::strcpy(columns[1].column_name, "OBJECTID");
    columns[1].vlm_type = VL_INT32_TYPE;
    columns[1].size = 4;
  }
  void TearDown() override
  {
    c->session_trace = nullptr;
    std::free(filter.lineage_list);
    DB_stream_free(stream);
    std::free(stream);
  }

  // Sets the new name (and the row id in row mode) and executes.
  int32_t execute(const char *new_name, int32_t id = 0)
  {
    std::snprintf(name, sizeof name, "%s", new_name);
    row_id = id;
    return DB_stream_execute_update_state(stream, &registration, &filter, indicators, values, 0);
  }
  int32_t update_where(const char *where)
  {
    char *text = strdup(where);
    const int32_t status = DB_stream_update_state_init(stream, &registration, 1, columns, text);
    if (status != 0)
      std::free(text); // a refused condition stays the caller's
    return status;
  }

  // "id:state:name" of every adds row.
  std::string adds()
  {
    return ordered_rows(c.get(), "a7", "objectid || ':' || vlm_state_id || ':' || name");
  }
  std::string deletes()
  {
    return deletes_rows(c.get(), "d7");
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_REGINFO registration{};
  char object_id[9] = "OBJECTID", name_column[5] = "NAME", area[5] = "AREA";
  char *view_columns[3] = {object_id, name_column, area};
  StateFilterTable table{};
  StateFilter filter{};
  VL_COLUMN_DEF columns[2]{};
  char name[21] = {};
  int32_t row_id = 0;
  int16_t indicators[2] = {VL_IND_VALUE, VL_IND_VALUE};
  void *values[2] = {name, &row_id};
};

} // namespace vlmdb::test
