// Scans of the lock tables: batches of 100 rows, the scan modes, filters,
// rows decoded into lock type codes, and the mark test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/locks/lock_scan.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dblocks.h"

namespace vlmdb::test
{
namespace
{

class LockScans : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    clear_lock_rows();
    ASSERT_EQ(c.open(test_user(), test_password()), 0) << c->error.err_msg2;
  }
  // Layer rows 1..n of connection 1, inserted directly.
  static void insert_layer_rows(int n)
  {
    superuser("INSERT INTO vlm.layer_locks (vlm_id, layer_id, autolock, lock_type) SELECT 1, g, "
              "'N', 'S' FROM generate_series(1, " +
              std::to_string(n) + ") g");
  }

  Connection c;
  DBS_LOCK_SCAN *scan = nullptr;
  layer_lock_t row{};
};

TEST_F(LockScans, RowsComeInBatchesOfAHundred)
{
  insert_layer_rows(250);
  std::vector<int32_t> fetched_at; // the statement's count when rows 1, 101 and 201 came
  int32_t rows = 0;
  int32_t status = DBS_layer_lock_scan(c.instance, 1, nullptr, &row, &scan);
  while (status == 0) {
    if (rows % 100 == 0)
      fetched_at.push_back(scan->rows_fetched);
    ++rows;
    status = DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan);
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(rows, 250);
  EXPECT_EQ(fetched_at, (std::vector<int32_t>{100, 200, 250}));
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan), -14);
}

TEST_F(LockScans, AHundredRowsEndAtTheHundredAndFirstRequest)
{
  insert_layer_rows(100);
  ASSERT_EQ(DBS_layer_lock_scan(c.instance, 1, nullptr, &row, &scan), 0);
  for (int i = 1; i < 100; ++i)
    ASSERT_EQ(DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan), 0) << i;
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan), -4);
  EXPECT_EQ(scan, nullptr);
}

TEST_F(LockScans, ModesAroundAnEmptyTableAndAnEndedScan)
{
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan), -14);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 1, nullptr, &row, &scan), -4);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 3, nullptr, &row, &scan), 0);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 4, nullptr, &row, &scan), -66);

  insert_layer_rows(3);
  ASSERT_EQ(DBS_layer_lock_scan(c.instance, 1, nullptr, &row, &scan), 0);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 3, nullptr, &row, &scan), 0);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan), -14);
}

TEST_F(LockScans, AFilterFollowsWhereAndAnEmptyOneFails)
{
  insert_layer_rows(5);
  ASSERT_EQ(DBS_layer_lock_scan(c.instance, 1, "layer_id = 4", &row, &scan), 0);
  EXPECT_EQ(row.layer_id, 4);
  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 2, "layer_id = 4", &row, &scan), -4);

  EXPECT_EQ(DBS_layer_lock_scan(c.instance, 1, "", &row, &scan), -51);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(c->error.vlm_error, -51);
}

TEST_F(LockScans, AFilterOfOtherTextIsRefusedBeforeAnyStatement)
{
  insert_layer_rows(5);
  for (const char *filter : {"layer_id = 4 OR 1 = 1", "1 = 1; DELETE FROM VLM.layer_locks"}) {
    EXPECT_EQ(DBS_layer_lock_scan(c.instance, 1, filter, &row, &scan), -66) << filter;
    EXPECT_EQ(scan, nullptr) << filter;
  }
  int32_t rows = 0;
  for (int32_t status = DBS_layer_lock_scan(c.instance, 1, nullptr, &row, &scan); status == 0;
       status = DBS_layer_lock_scan(c.instance, 2, nullptr, &row, &scan))
    ++rows;
  EXPECT_EQ(rows, 5);
}

TEST_F(LockScans, RowsReadBackAsLockTypes)
{
  constexpr int64_t big = 5000000000;
  ASSERT_EQ(DBS_layer_lock_add(c.instance, c.id, 1, VL_INSTANCE_LAYER_READ_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(DBS_layer_lock_add(c.instance, c.id, 2, VL_INSTANCE_LAYER_WRITE_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(DBS_layer_lock_add(c.instance, c.id, 3, VL_INSTANCE_AREA_READ_LOCK, -big, -2, big, 4),
            0);
  ASSERT_EQ(DBS_layer_lock_add(c.instance, c.id, 4, VL_INSTANCE_AREA_WRITE_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(DBS_layer_lock_add(c.instance, c.id, 5, VL_INSTANCE_AUTO_LOCK, 1, 2, 3, 4), 0);
  struct Layer {
    int32_t type;
    int64_t minx, miny, maxx, maxy;
  };
  const Layer layers[] = {{0, 2147483647, 2147483647, 0, 0},
                          {1, 2147483647, 2147483647, 0, 0},
                          {2, -big, -2, big, 4},
                          {3, 1, 2, 3, 4},
                          {4, 1, 2, 3, 4}};
  for (int32_t layer = 1; layer <= 5; ++layer) {
    const std::string filter = "layer_id = " + std::to_string(layer);
    ASSERT_EQ(DBS_layer_lock_scan(c.instance, 1, filter.c_str(), &row, &scan), 0) << layer;
    const Layer &want = layers[layer - 1];
    EXPECT_EQ(row.vlm_id, c.id);
    EXPECT_EQ(row.lock_type, want.type) << layer;
    EXPECT_EQ(row.minx, want.minx) << layer;
    EXPECT_EQ(row.miny, want.miny) << layer;
    EXPECT_EQ(row.maxx, want.maxx) << layer;
    EXPECT_EQ(row.maxy, want.maxy) << layer;
    EXPECT_EQ(DBS_layer_lock_scan(c.instance, 3, nullptr, &row, &scan), 0);
  }

  for (int32_t type = 0; type <= 6; ++type)
    ASSERT_EQ(DBS_state_lock_add(c.instance, c.id, 10 + type, type), 0) << type;
  state_lock_t state{};
  int32_t states = 0;
  for (int32_t status = DBS_state_lock_scan(c.instance, 1, nullptr, 0, &state, &scan); status == 0;
       status = DBS_state_lock_scan(c.instance, 2, nullptr, 0, &state, &scan)) {
    EXPECT_EQ(state.lock_type, state.state_id - 10);
    ++states;
  }
  EXPECT_EQ(states, 7);

  ASSERT_EQ(DBS_table_lock_add(c.instance, c.id, 4, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  table_lock_t table{};
  ASSERT_EQ(DBS_table_lock_scan(c.instance, 1, nullptr, &table, &scan), 0);
  EXPECT_EQ(table.registration_id, 4);
  EXPECT_EQ(table.lock_type, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK);
  EXPECT_EQ(DBS_table_lock_scan(c.instance, 2, nullptr, &table, &scan), -4);

  const object_lock_t key{c.id, 21, 3, 999, 0};
  ASSERT_EQ(DBS_object_lock_add(c.instance, &key, VL_OBJECTLOCK_EXCLUSIVE_AUTOLOCK), 0);
  object_lock_t object{};
  ASSERT_EQ(DBS_object_lock_scan(c.instance, 1, "OBJECT_ID = 21 AND APPLICATION_ID = 999", &object,
                                 &scan),
            0);
  EXPECT_EQ(object.vlm_id, c.id);
  EXPECT_EQ(object.object_type, 3);
  EXPECT_EQ(object.lock_type, VL_OBJECTLOCK_EXCLUSIVE_AUTOLOCK);
  EXPECT_EQ(DBS_object_lock_scan(c.instance, 3, nullptr, &object, &scan), 0);
}

TEST_F(LockScans, AFilteredStateScanBindsItsState)
{
  superuser("INSERT INTO vlm.state_locks VALUES (1, 5, 'N', 'S'), (2, 5, 'N', 'S'), "
            "(3, 6, 'N', 'E')");
  state_lock_t state{};
  int32_t rows = 0;
  for (int32_t status =
           DBS_state_lock_scan(c.instance, 1, "state_id = :state_id", 6, &state, &scan);
       status == 0; status = DBS_state_lock_scan(c.instance, 2, nullptr, 6, &state, &scan)) {
    EXPECT_EQ(state.vlm_id, 3);
    EXPECT_EQ(state.lock_type, VL_STATE_EXCLUSIVE_LOCK);
    ++rows;
  }
  EXPECT_EQ(rows, 1);
}

TEST_F(LockScans, AMarkedStateIsKnownAsMarked)
{
  ASSERT_EQ(DBS_state_lock_add(c.instance, c.id, 8, DBS_STATE_MARK_LOCK), 0);
  int32_t marked = -1;
  ASSERT_EQ(DBS_state_is_marked(c.instance, 8, &marked), 0);
  EXPECT_EQ(marked, 1);
  ASSERT_EQ(DBS_state_is_marked(c.instance, 9, &marked), 0);
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(c->mark_test.active, 1);
  marked = 7;
  ASSERT_EQ(DBS_state_is_marked(c.instance, -1, &marked), 0);
  EXPECT_EQ(marked, 7);
  EXPECT_EQ(c->mark_test.active, 0);
  ASSERT_EQ(DBS_state_is_marked(c.instance, 8, &marked), 0);
  EXPECT_EQ(marked, 1);
}

} // namespace
} // namespace vlmdb::test
