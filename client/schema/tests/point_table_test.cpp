// The point table: its grid, masks merged and taken off, snapping in the
// plane and in space, windows handed over in batches of 1000, the owner
// thread of policy 1, the handle checks, and the table that is full.
#include "shape_fixtures.h"

#include "vlm_shape_table_api.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace point_table_test
{
namespace
{

using namespace shape_fixtures;

class PointTable : public WithConnection
{
protected:
  // A table over the window on a reference of one system unit per plane
  // unit, whose origin lies just below the window.
  VL_PTABLE *make(VL_ENVELOPE window, double units = 1)
  {
    VL_COORDREF *coordref = nullptr;
    EXPECT_EQ(VL_coordref_create(&coordref), 0);
    EXPECT_EQ(VL_coordref_set_xy(coordref, 0, 0, units), 0);
    VL_PTABLE *table = nullptr;
    EXPECT_EQ(VL_ptable_create(&window, coordref, &table), 0);
    VL_coordref_free(coordref);
    tables_.push_back(table);
    return table;
  }
  void TearDown() override
  {
    for (VL_PTABLE *table : tables_)
      VL_ptable_free(table);
    WithConnection::TearDown();
  }
  std::vector<VL_PTABLE *> tables_;
};

struct Batches {
  std::vector<int32_t> sizes;
  std::vector<VL_SNAPPED_POINT> points;
};

int32_t collect(void *argument, VL_SNAPPED_POINT *points, int32_t count)
{
  auto *batches = static_cast<Batches *>(argument);
  batches->sizes.push_back(count);
  batches->points.insert(batches->points.end(), points, points + count);
  return 0;
}

Batches everything(VL_PTABLE *table, uint32_t mask = 0)
{
  Batches batches;
  const int32_t delivered = VL_ptable_get(table, nullptr, mask, collect, &batches);
  EXPECT_EQ(delivered, static_cast<int32_t>(batches.points.size()));
  return batches;
}

TEST_F(PointTable, GridOfAtMostTwentyCellsASide)
{
  struct Case {
    VL_ENVELOPE window;
    int64_t n, width, height;
  };
  const Case cases[] = {
      {{1, 1, 11, 101}, 10, 2, 11},
      {{1, 1, 6, 6}, 5, 2, 2},
      {{1, 1, 1001, 501}, 20, 51, 26},
  };
  for (const Case &c : cases) {
    VL_PTABLE *table = make(c.window);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->grid_size, c.n);
    EXPECT_EQ(table->cell_width, c.width);
    EXPECT_EQ(table->cell_height, c.height);
  }
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE flat{1, 1, 1, 50};
  VL_PTABLE *table = nullptr;
  EXPECT_EQ(VL_ptable_create(&flat, coordref, &table), -58);
  EXPECT_EQ(VL_ptable_create(&flat, nullptr, &table), -141);
  VL_coordref_free(coordref);
}

TEST_F(PointTable, MasksMergeAndComeOff)
{
  VL_PTABLE *table = make({1, 1, 101, 101});
  const VL_POINT point{10, 10};
  const VL_POINT outside{500, 10};
  ASSERT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 1), 0);
  ASSERT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 2), 0);
  ASSERT_EQ(VL_ptable_add_point(table, &outside, nullptr, 1, 2), 0);
  Batches all = everything(table);
  ASSERT_EQ(all.points.size(), 1u);
  EXPECT_EQ(all.points[0].mask, 3u);
  EXPECT_EQ(everything(table, 4).points.size(), 0u);

  ASSERT_EQ(VL_ptable_delete_point(table, &point, nullptr, 1, 1), 0);
  all = everything(table);
  ASSERT_EQ(all.points.size(), 1u);
  EXPECT_EQ(all.points[0].mask, 2u);
  ASSERT_EQ(VL_ptable_delete_point(table, &point, nullptr, 1, 0), 0);
  EXPECT_EQ(everything(table).points.size(), 0u);

  // A removed entry is reused; a mask of 0 is taken as 1.
  ASSERT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 0), 0);
  all = everything(table);
  ASSERT_EQ(all.points.size(), 1u);
  EXPECT_EQ(all.points[0].mask, 1u);
  EXPECT_EQ(VL_ptable_add_point(table, &point, nullptr, 0, 1), -66);
}

TEST_F(PointTable, ShapesAddTheirVertices)
{
  VL_PTABLE *table = make({1, 1, 101, 101}, 1000);
  Shape square = nil_shape(1000);
  const VL_ENVELOPE box{10, 10, 20, 20};
  ASSERT_EQ(VL_shape_generate_rectangle(&box, square.get()), 0);
  ASSERT_EQ(VL_ptable_add_shape(table, square.get(), 4), 0);
  EXPECT_EQ(everything(table).points.size(), 4u); // the closing point is the first
  Shape other = nil_shape(10);
  ASSERT_EQ(VL_shape_generate_rectangle(&box, other.get()), 0);
  EXPECT_EQ(VL_ptable_add_shape(table, other.get(), 4), -138);
  EXPECT_EQ(VL_ptable_add_shape(table, nullptr, 4), -134);
  ASSERT_EQ(VL_ptable_delete_shape(table, square.get(), 0), 0);
  EXPECT_EQ(everything(table).points.size(), 0u);
}

TEST_F(PointTable, SnapsInThePlaneAndInSpace)
{
  VL_PTABLE *table = make({1, 1, 101, 101});
  const VL_POINT points[] = {{50, 53}, {53, 50}};
  const LFLOAT z[] = {4, 2};
  ASSERT_EQ(VL_ptable_add_point(table, points, z, 2, 1), 0);
  const VL_POINT cursor{50, 50};
  VL_SNAPPED_POINT snapped{};

  // Equally near in the plane: the later visited wins when its Z is no
  // farther (cell i of x = 53 comes after that of x = 50).
  ASSERT_EQ(VL_ptable_snap(table, &cursor, 0, 5, 0, &snapped, 0), 1);
  EXPECT_DOUBLE_EQ(snapped.x, 53);
  EXPECT_DOUBLE_EQ(snapped.z, 2);
  ASSERT_EQ(VL_ptable_snap(table, &cursor, 8, 5, 0, &snapped, 0), 1);
  EXPECT_DOUBLE_EQ(snapped.x, 50); // Z 4 is nearer to 8 than Z 2
  // Exactly at the radius still snaps.
  ASSERT_EQ(VL_ptable_snap(table, &cursor, 0, 3, 0, &snapped, 0), 1);
  // In space the Z difference counts.
  EXPECT_EQ(VL_ptable_snap(table, &cursor, 40, 5, 0, &snapped, 1), 0);
  EXPECT_EQ(VL_ptable_snap(table, &cursor, 0, 2.9, 0, &snapped, 0), 0);
  EXPECT_DOUBLE_EQ(snapped.x, 50);
  EXPECT_EQ(snapped.mask, 0u);
  EXPECT_EQ(VL_ptable_snap(table, &cursor, 0, 5, 2, &snapped, 0), 0); // no shared bit

  // A radius past every system value is clamped to the window.
  EXPECT_EQ(VL_ptable_snap(table, &cursor, 0, 1e300, 0, &snapped, 0), 1);

  const VL_POINT outside{500, 500};
  EXPECT_EQ(VL_ptable_snap(table, &outside, 0, 1000, 0, &snapped, 0), 0);
  EXPECT_DOUBLE_EQ(snapped.x, 500);
}

TEST_F(PointTable, WindowsComeInBatchesOfAThousand)
{
  VL_PTABLE *table = make({1, 1, 201, 201});
  std::vector<VL_POINT> points;
  for (int x = 0; x < 50; ++x)
    for (int y = 0; y < 60; ++y)
      points.push_back({10.0 + x, 10.0 + y});
  ASSERT_EQ(VL_ptable_add_point(table, points.data(), nullptr, static_cast<int32_t>(points.size()), 1),
            0);
  const VL_ENVELOPE window{10, 10, 59, 59}; // 50 x 50 of the points
  Batches batches;
  EXPECT_EQ(VL_ptable_get(table, &window, 0, collect, &batches), 2500);
  EXPECT_EQ(batches.sizes, (std::vector<int32_t>{1000, 1000, 500}));
  const VL_ENVELOPE beside{300, 300, 400, 400};
  EXPECT_EQ(VL_ptable_get(table, &beside, 0, collect, &batches), 0);
}

TEST_F(PointTable, HandleChecks)
{
  VL_PTABLE *table = make({1, 1, 101, 101});
  const VL_POINT point{10, 10};
  EXPECT_EQ(VL_ptable_add_point(nullptr, &point, nullptr, 1, 1), -65);
  VL_PTABLE copy = *table;
  copy.tag[0] = 'x';
  EXPECT_EQ(VL_ptable_add_point(&copy, &point, nullptr, 1, 1), -1);
  EXPECT_EQ(VL_ptable_set_concurrency(table, 4), -66);
  ASSERT_EQ(VL_ptable_set_concurrency(table, VL_LOCK_POLICY), 0);
  // The waiting lock is recursive: a callback may use the table again.
  ASSERT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 1), 0);
  struct Reentry {
    VL_PTABLE *table;
    int32_t inner = -100;
  } reentry{table};
  EXPECT_EQ(VL_ptable_get(
                table, nullptr, 0,
                [](void *argument, VL_SNAPPED_POINT *, int32_t) {
                  auto *r = static_cast<Reentry *>(argument);
                  r->inner = VL_ptable_get(r->table, nullptr, 0,
                                           [](void *, VL_SNAPPED_POINT *, int32_t) { return 0; },
                                           nullptr);
                  return 0;
                },
                &reentry),
            1);
  EXPECT_EQ(reentry.inner, 1);
}

TEST_F(PointTable, OwnerThreadHoldsTheTableWhileItRuns)
{
  VL_PTABLE *table = make({1, 1, 101, 101});
  std::mutex m;
  std::condition_variable changed;
  int stage = 0;
  std::thread owner([&] {
    EXPECT_EQ(VL_ptable_set_concurrency(table, VL_ONE_THREAD_POLICY), 0);
    std::unique_lock lock(m);
    stage = 1;
    changed.notify_all();
    changed.wait(lock, [&] { return stage == 2; });
  });
  {
    std::unique_lock lock(m);
    changed.wait(lock, [&] { return stage == 1; });
  }
  const VL_POINT point{10, 10};
  EXPECT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 1), -115);
  {
    std::lock_guard lock(m);
    stage = 2;
  }
  changed.notify_all();
  owner.join();
  // A new thread may now run under the ended owner's id.
  std::thread([&] { EXPECT_EQ(VL_ptable_add_point(table, &point, nullptr, 1, 1), 0); }).join();
  EXPECT_EQ(table->concurrency, VL_UNPROTECTED_POLICY);
}

TEST_F(PointTable, StopsAtItsLastBlockKeepingThePointsBefore)
{
  VL_PTABLE *table = make({1, 1, 101, 101});
  const VL_POINT first{10, 10};
  ASSERT_EQ(VL_ptable_add_point(table, &first, nullptr, 1, 1), 0);
  // As if 1,001,000 entries were in use: the first block used up and the
  // last of the extra blocks too (the list holds no blocks to free).
  table->next_entry = table->block_end;
  table->extra_blocks = 1000;
  const VL_POINT more[] = {{10, 10}, {20, 20}, {30, 30}};
  EXPECT_EQ(VL_ptable_add_point(table, more, nullptr, 3, 2), -13);
  const Batches all = everything(table);
  ASSERT_EQ(all.points.size(), 1u); // the merge before the failure stays
  EXPECT_EQ(all.points[0].mask, 3u);
  table->extra_blocks = 0;
}

} // namespace
} // namespace point_table_test
