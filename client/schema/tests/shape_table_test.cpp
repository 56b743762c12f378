// The shape table: the sizes it accounts, the slots ids go to, stored
// copies that callers cannot change or free, the shape a callback deletes,
// the checks of filters and relations, and searches that agree with the
// relation tests of every stored shape.
#include "shape_fixtures.h"

#include "vlm_anno_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_shape_table_api.h"

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace shape_table_test
{
namespace
{

using namespace shape_fixtures;

constexpr double kUnits = 1000;

class ShapeTable : public WithConnection
{
protected:
  void SetUp() override
  {
    WithConnection::SetUp();
    ASSERT_EQ(VL_coordref_create(&coordref_), 0);
    ASSERT_EQ(VL_coordref_set_xy(coordref_, 0, 0, kUnits), 0);
    const VL_ENVELOPE extent{1, 1, 1001, 1001};
    ASSERT_EQ(VL_stable_create(&extent, coordref_, &table_), 0);
  }
  void TearDown() override
  {
    VL_stable_free(table_);
    VL_coordref_free(coordref_);
    WithConnection::TearDown();
  }
  VL_COORDREF *coordref_ = nullptr;
  VL_STABLE *table_ = nullptr;
};

Shape rectangle(double minx, double miny, double maxx, double maxy, double units = kUnits)
{
  Shape shape = nil_shape(units);
  const VL_ENVELOPE box{minx, miny, maxx, maxy};
  EXPECT_EQ(VL_shape_generate_rectangle(&box, shape.get()), 0);
  return shape;
}

Shape line_of(int points)
{
  Shape shape = nil_shape(kUnits);
  std::vector<VL_POINT> xy;
  for (int i = 0; i < points; ++i)
    xy.push_back({10.0 + i, 10.0 + (i % 2)});
  EXPECT_EQ(VL_shape_generate_line(points, 1, nullptr, xy.data(), nullptr, nullptr, shape.get()),
            0);
  return shape;
}

// The ids a search reports, in order.
struct Reported {
  std::vector<int32_t> ids;
  int32_t stop_after = -1; // calls before the callback answers 0
  VL_STABLE *table = nullptr;
  bool delete_current = false;
  int32_t delete_status = 1;
};

int32_t report(void *argument, VL_SHAPE *, int32_t id, void *, int16_t, int32_t *)
{
  auto *r = static_cast<Reported *>(argument);
  r->ids.push_back(id);
  if (r->delete_current)
    r->delete_status = VL_stable_delete_shape(r->table, 0);
  return r->stop_after < 0 || static_cast<int32_t>(r->ids.size()) < r->stop_after ? 1 : 0;
}

VL_FILTER shape_filter(VL_SHAPE *shape, int32_t method, int32_t truth = 1,
                       const char *relation = nullptr)
{
  VL_FILTER filter{};
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = shape;
  filter.method = method;
  filter.truth = truth;
  filter.relation = relation;
  return filter;
}

TEST_F(ShapeTable, SizesItAccounts)
{
  EXPECT_EQ(VL_stable_size(table_), 4312);
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 0);
  Shape line = line_of(10);
  ASSERT_EQ(VL_stable_add_shape(table_, line.get(), 1, nullptr), 0);
  EXPECT_EQ(VL_stable_size(table_), 4312 + 300);

  // Annotation and CAD data count too, and leave with the shape.
  VL_ANNO *anno = nullptr;
  ASSERT_EQ(VL_anno_create(&anno), 0);
  ASSERT_EQ(VL_anno_set_text(anno, "x"), 0);
  ASSERT_EQ(VL_shape_set_anno(line.get(), anno), 0);
  VL_CAD *cad = nullptr;
  ASSERT_EQ(VL_cad_create(&cad), 0);
  ASSERT_EQ(VLS_cad_allocate_buffer(cad, 5), 0);
  std::memcpy(cad->cad_buffer, "12345", 5);
  cad->cad_length = 5;
  ASSERT_EQ(VL_shape_set_cad(line.get(), cad), 0);
  ASSERT_EQ(VL_stable_add_shape(table_, line.get(), 2, nullptr), 0);
  EXPECT_EQ(VL_stable_size(table_), 4312 + 600 + VLS_anno_size(anno) + 5 + 16);
  ASSERT_EQ(VL_stable_delete_shape(table_, 2), 0);
  ASSERT_EQ(VL_stable_delete_shape(table_, 1), 0);
  EXPECT_EQ(VL_stable_size(table_), 4312);
  VL_anno_free(anno);
  VL_cad_free(cad);

  // The 257th shape grows the slots by 256.
  Shape point = point_at(5, 5);
  for (int32_t id = 1; id <= 257; ++id)
    ASSERT_EQ(VL_stable_add_shape(table_, point.get(), id, nullptr), 0);
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 257);
  EXPECT_EQ(VL_stable_size(table_), 4312 + 4096 + 257 * (140 + 16));
  EXPECT_EQ(table_->capacity, 512);
}

TEST_F(ShapeTable, RefusedShapes)
{
  Shape inside = rectangle(10, 10, 20, 20);
  Shape leaving = rectangle(990, 10, 1010, 20);
  Shape elsewhere = rectangle(10, 10, 20, 20, 10);
  EXPECT_EQ(VL_stable_add_shape(table_, leaving.get(), 1, nullptr), -58);
  EXPECT_EQ(VL_stable_add_shape(table_, inside.get(), 0, nullptr), -66);
  EXPECT_EQ(VL_stable_add_shape(table_, elsewhere.get(), 1, nullptr), -138);
  EXPECT_EQ(VL_stable_add_shape(table_, nullptr, 1, nullptr), -134);
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 0);
  EXPECT_EQ(VL_stable_add_shape(nullptr, inside.get(), 1, nullptr), -65);
  VL_STABLE copy = *table_;
  copy.tag[0] = 'x';
  EXPECT_EQ(VL_stable_size(&copy), -65);
}

TEST_F(ShapeTable, StoredCopiesAreTheTablesOwn)
{
  Shape measured = nil_shape(kUnits);
  const VL_POINT xy[] = {{10, 10}, {20, 10}, {20, 20}};
  const LFLOAT m[] = {1, 2, 3};
  ASSERT_EQ(VL_shape_generate_simple_line(3, 1, nullptr, xy, nullptr, m, measured.get()), 0);
  int marker = 0;
  ASSERT_EQ(VL_stable_add_shape(table_, measured.get(), 7, &marker), 0);
  ASSERT_EQ(VL_stable_add_shape(table_, point_at(3, 3).get(), 7, nullptr), 0);
  measured.reset(); // the copy stands alone

  VL_SHAPE *stored = nullptr;
  void *user = nullptr;
  ASSERT_EQ(VL_stable_get_shape(table_, 7, &stored, &user), 0); // the lower slot
  EXPECT_EQ(user, &marker);
  EXPECT_EQ(VL_shape_is_measured(stored), 1);
  LFLOAT low = 0;
  LFLOAT high = 0;
  ASSERT_EQ(VL_shape_get_Mrange(stored, 0, &low, &high), 0);
  EXPECT_DOUBLE_EQ(high, 3);
  EXPECT_EQ(VL_shape_make_nil(stored), -157);
  EXPECT_EQ(VL_shape_set_cad(stored, nullptr), -157);
  EXPECT_EQ(VL_shape_union(stored, stored, stored), -157);
  VL_shape_free(stored); // ignored: the table frees it
  EXPECT_EQ(VL_shape_is_simple_line(stored), 1);

  EXPECT_EQ(VL_stable_get_shape(table_, 0, &stored, nullptr), -22);
  EXPECT_EQ(VL_stable_get_shape(table_, 8, &stored, nullptr), -22);
  EXPECT_EQ(VL_stable_get_shape(table_, 7, nullptr, nullptr), -65);
  ASSERT_EQ(VL_stable_delete_shape(table_, 7), 0); // the lower slot again
  ASSERT_EQ(VL_stable_get_shape(table_, 7, &stored, &user), 0);
  EXPECT_EQ(VL_shape_is_point(stored), 1);
  EXPECT_EQ(VL_stable_delete_shape(table_, 0), -14);
  EXPECT_EQ(VL_stable_delete_shape(table_, -1), -22);
}

TEST_F(ShapeTable, SearchesWithoutFiltersAndCallbacksThatStopOrDelete)
{
  Shape point = point_at(5, 5);
  for (int32_t id = 1; id <= 4; ++id)
    ASSERT_EQ(VL_stable_add_shape(table_, point.get(), id * 10, nullptr), 0);
  Reported all;
  ASSERT_EQ(VL_stable_search(table_, 0, nullptr, report, &all), 0);
  EXPECT_EQ(all.ids, (std::vector<int32_t>{10, 20, 30, 40}));

  Reported first;
  first.stop_after = 1;
  ASSERT_EQ(VL_stable_search(table_, 0, nullptr, report, &first), 0);
  EXPECT_EQ(first.ids.size(), 1u);

  Reported deleting;
  deleting.table = table_;
  deleting.delete_current = true;
  ASSERT_EQ(VL_stable_search(table_, 0, nullptr, report, &deleting), 0);
  EXPECT_EQ(deleting.delete_status, 0);
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 0);
  EXPECT_EQ(VL_stable_size(table_), 4312);
  EXPECT_EQ(VL_stable_delete_shape(table_, 0), -14);
}

TEST_F(ShapeTable, FiltersCheckedWhole)
{
  Shape window = rectangle(10, 10, 20, 20);
  Shape elsewhere = rectangle(10, 10, 20, 20, 10);
  Reported r;
  struct Case {
    VL_FILTER filter;
    VL_ERROR_CODE status;
  };
  VL_FILTER id_filter = shape_filter(window.get(), 6);
  id_filter.filter_type = VL_ID_FILTER;
  const std::string long_relation = [] {
    std::string text = "G1 TOUCH G2";
    for (int i = 0; i < 200; ++i)
      text += " OR G1 TOUCH G2";
    return text;
  }();
  const Case cases[] = {
      {shape_filter(window.get(), 14), -30},
      {shape_filter(window.get(), 17), -30},
      {id_filter, -119},
      {shape_filter(window.get(), 16), -119},
      {shape_filter(window.get(), 16, 1, "G1 TOUCH"), -217},
      {shape_filter(window.get(), 16, 1, long_relation.c_str()), -217},
      {shape_filter(nullptr, 6), -27},
      {shape_filter(elsewhere.get(), 6), -138},
  };
  for (const Case &c : cases) {
    VL_FILTER filter = c.filter;
    EXPECT_EQ(VL_stable_search(table_, 1, &filter, report, &r), c.status) << filter.method;
  }
  VL_FILTER ok = shape_filter(window.get(), 6);
  EXPECT_EQ(VL_stable_search(table_, -1, &ok, report, &r), -66);
  EXPECT_EQ(VL_stable_search(table_, 1, nullptr, report, &r), -65);
  EXPECT_EQ(VL_stable_search(table_, 1, &ok, nullptr, &r), -65);
  EXPECT_TRUE(r.ids.empty());
}

TEST_F(ShapeTable, FiltersOutsideTheExtent)
{
  ASSERT_EQ(VL_stable_add_shape(table_, rectangle(10, 10, 20, 20).get(), 1, nullptr), 0);
  ASSERT_EQ(VL_stable_add_shape(table_, point_at(500, 500).get(), 2, nullptr), 0);
  Shape far = rectangle(2000, 2000, 2100, 2100);
  VL_FILTER must = shape_filter(far.get(), 6, 1);
  Reported none;
  ASSERT_EQ(VL_stable_search(table_, 1, &must, report, &none), 0);
  EXPECT_TRUE(none.ids.empty());
  VL_FILTER must_not = shape_filter(far.get(), 6, 0);
  Reported both;
  ASSERT_EQ(VL_stable_search(table_, 1, &must_not, report, &both), 0);
  EXPECT_EQ(both.ids, (std::vector<int32_t>{1, 2}));
}

TEST_F(ShapeTable, RelationFiltersAndTheirWords)
{
  Shape left = rectangle(10, 10, 20, 20);
  ASSERT_EQ(VL_stable_add_shape(table_, left.get(), 1, nullptr), 0);
  ASSERT_EQ(VL_stable_add_shape(table_, rectangle(12, 12, 14, 14).get(), 2, nullptr), 0);
  Shape right = rectangle(20, 10, 30, 20);
  VL_FILTER touch = shape_filter(right.get(), 16, 1, "G1 TOUCH G2");
  Reported touching;
  ASSERT_EQ(VL_stable_search(table_, 1, &touch, report, &touching), 0);
  EXPECT_EQ(touching.ids, (std::vector<int32_t>{1}));

  // Inside the filter: the search box is narrowed to it.
  Shape around = rectangle(11, 11, 15, 15);
  VL_FILTER contains = shape_filter(around.get(), 10);
  Reported inside;
  ASSERT_EQ(VL_stable_search(table_, 1, &contains, report, &inside), 0);
  EXPECT_EQ(inside.ids, (std::vector<int32_t>{2}));
}

// Random rectangles, points and lines; every search with a random window
// reports exactly the shapes the relation test does not find disjoint.
TEST_F(ShapeTable, SearchesAgreeWithTheRelationTests)
{
  std::mt19937 random(132);
  std::uniform_real_distribution<double> place(2, 950);
  std::uniform_real_distribution<double> span(0.5, 40);
  std::vector<Shape> shapes;
  for (int32_t id = 1; id <= 300; ++id) {
    const double x = place(random);
    const double y = place(random);
    if (id % 3 == 0) {
      shapes.push_back(point_at(x, y));
    } else if (id % 3 == 1) {
      shapes.push_back(rectangle(x, y, x + span(random), y + span(random)));
    } else {
      Shape line = nil_shape(kUnits);
      const VL_POINT xy[] = {{x, y}, {x + span(random), y + span(random)}, {x + span(random), y}};
      ASSERT_EQ(VL_shape_generate_line(3, 1, nullptr, xy, nullptr, nullptr, line.get()), 0);
      shapes.push_back(std::move(line));
    }
    ASSERT_EQ(VL_stable_add_shape(table_, shapes.back().get(), id, nullptr), 0);
  }
  for (int round = 0; round < 20; ++round) {
    const double x = place(random);
    const double y = place(random);
    Shape window = rectangle(x, y, x + 4 * span(random), y + 4 * span(random));
    std::set<int32_t> expected;
    for (size_t i = 0; i < shapes.size(); ++i)
      if (!VL_shape_is_disjoint(window.get(), shapes[i].get()))
        expected.insert(static_cast<int32_t>(i + 1));
    VL_FILTER filter = shape_filter(window.get(), 6);
    Reported found;
    ASSERT_EQ(VL_stable_search(table_, 1, &filter, report, &found), 0);
    EXPECT_EQ(std::set<int32_t>(found.ids.begin(), found.ids.end()), expected) << round;
    EXPECT_EQ(found.ids.size(), expected.size());
  }
}


TEST_F(ShapeTable, SharedBetweenThreadsUnderItsLocks)
{
  ASSERT_EQ(VL_stable_set_concurrency(table_, VL_LOCK_POLICY), 0);
  Shape point = point_at(5, 5);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int32_t i = 1; i <= 50; ++i) {
        EXPECT_EQ(VL_stable_add_shape(table_, point.get(), t * 100 + i, nullptr), 0);
        Reported seen;
        seen.stop_after = 1;
        EXPECT_EQ(VL_stable_search(table_, 0, nullptr, report, &seen), 0);
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 200);

  // Under the try-lock a second thread is refused while a callback runs.
  ASSERT_EQ(VL_stable_set_concurrency(table_, VL_TRYLOCK_POLICY), 0);
  struct Probe {
    VL_STABLE *table;
    int32_t other = 0;
    int32_t same = 0;
  } probe{table_};
  ASSERT_EQ(VL_stable_search(
                table_, 0, nullptr,
                [](void *argument, VL_SHAPE *, int32_t, void *, int16_t, int32_t *) {
                  auto *p = static_cast<Probe *>(argument);
                  std::thread([p] { p->other = VL_stable_get_num_shapes(p->table); }).join();
                  p->same = VL_stable_get_num_shapes(p->table);
                  return 0;
                },
                &probe),
            0);
  EXPECT_EQ(probe.other, -118);
  EXPECT_EQ(probe.same, 200);
}


TEST_F(ShapeTable, CallbacksThatGrowTheTableOrSearchIt)
{
  Shape point = point_at(5, 5);
  for (int32_t id = 1; id <= 256; ++id)
    ASSERT_EQ(VL_stable_add_shape(table_, point.get(), id, nullptr), 0);
  struct Growth {
    VL_STABLE *table;
    VL_SHAPE *shape;
    int32_t calls = 0;
    int32_t inner = -100;
    int32_t deleted = -100;
  } growth{table_, point.get()};
  ASSERT_EQ(VL_stable_search(
                table_, 0, nullptr,
                [](void *argument, VL_SHAPE *, int32_t, void *, int16_t, int32_t *) {
                  auto *g = static_cast<Growth *>(argument);
                  if (++g->calls == 1) {
                    // The slots move as they grow by 256.
                    EXPECT_EQ(VL_stable_add_shape(g->table, g->shape, 999, nullptr), 0);
                    Reported all;
                    g->inner = VL_stable_search(g->table, 0, nullptr, report, &all);
                    g->deleted = VL_stable_delete_shape(g->table, 0);
                  }
                  return 1;
                },
                &growth),
            0);
  EXPECT_EQ(growth.inner, 0);
  EXPECT_EQ(growth.deleted, 0); // the shape the outer search was handing over
  EXPECT_EQ(growth.calls, 257); // all 256 first, and the one added
  EXPECT_EQ(VL_stable_get_num_shapes(table_), 256);
}

} // namespace
} // namespace shape_table_test
