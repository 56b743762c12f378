// Copies of log files and combinations of two, in every kind of id table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/instance.h"
#include "logfiles/open_files.h"
#include "logfiles/set_operations.h"
#include "logfiles/tests/database/logfile_cases.h"
#include "vlm_dblog.h"

namespace vlmdb::test::combinations_test
{
namespace
{

class Combinations : public LogFileTest
{
protected:
  Combinations() : LogFileTest(7404) {}
};

TEST_F(Combinations, CopiesTakeTheDistinctIdsAndReplaceAnExistingLogFile)
{
  make("ORIGINAL", IdTable::Shared, {1, 2, 2, 3});
  make("IN_THE_WAY", IdTable::Shared, {9});
  ASSERT_EQ(DB_log_copy(c.get(), "ORIGINAL", "IN_THE_WAY"), 0) << c->error.err_msg1;
  EXPECT_EQ(distinct_ids("IN_THE_WAY"), (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(stored_ids(find("IN_THE_WAY")).size(), 3u);
  EXPECT_EQ(DB_log_copy(c.get(), "MISSING", "ANY"), -43);
  EXPECT_EQ(DB_log_copy(c.get(), "ORIGINAL", "SOMEONE.ANY"), -44);
  EXPECT_EQ(DB_log_copy(c.get(), nullptr, "ANY"), -66);
}

// Random id sets, each id possibly twice.
std::vector<int32_t> random_ids(std::mt19937 &random, int32_t count)
{
  std::uniform_int_distribution<int32_t> pick(1, 6000);
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t &id : ids)
    id = pick(random);
  return ids;
}

std::set<int32_t> expected_of(int32_t operation, const std::set<int32_t> &a,
                              const std::set<int32_t> &b)
{
  std::set<int32_t> out;
  auto into = std::inserter(out, out.begin());
  switch (operation) {
  case DB_LOG_INTERSECTION:
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), into);
    break;
  case DB_LOG_UNION:
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), into);
    break;
  case DB_LOG_DIFFERENCE:
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), into);
    break;
  default:
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), into);
    break;
  }
  return out;
}

TEST_F(Combinations, CombinationsGiveTheSetOperationsInEveryKindOfIdTable)
{
  std::mt19937 random(55);
  const IdTable kinds[] = {IdTable::Shared, IdTable::Session, IdTable::Standalone};
  int32_t serial = 0;
  for (int32_t operation = 1; operation <= 4; ++operation) {
    for (int32_t turn = 0; turn < 3; ++turn) {
      const IdTable first_kind = kinds[turn], second_kind = kinds[(turn + 1) % 3];
      const IdTable result_kind =
          first_kind == IdTable::Shared ? IdTable::Shared : kinds[(turn + 2) % 3];
      SCOPED_TRACE(std::to_string(operation) + " " + name_of(first_kind) + " " +
                   name_of(second_kind) + " into " + name_of(result_kind));
      const std::string tag = std::to_string(++serial);
      const std::vector<int32_t> a = random_ids(random, 2500), b = random_ids(random, 2500);
      make("A" + tag, first_kind, a);
      make("B" + tag, second_kind, b);
      choose_id_table(c.get(), result_kind);
      int32_t count = -1;
      ASSERT_EQ(DB_log_combine(c.get(), ("A" + tag).c_str(), ("B" + tag).c_str(),
                               ("R" + tag).c_str(), operation, &count),
                0)
          << c->error.err_msg1 << c.log.text();
      const std::set<int32_t> expected =
          expected_of(operation, {a.begin(), a.end()}, {b.begin(), b.end()});
      EXPECT_EQ(distinct_ids("R" + tag), expected);
      EXPECT_EQ(count, static_cast<int32_t>(expected.size()));
    }
  }
}

TEST_F(Combinations, CombiningALogFileWithItselfIntoItsNameLeavesNoTemporaryLogFile)
{
  make("SELF", IdTable::Shared, {1, 2, 2, 3});
  int32_t count = -1;
  ASSERT_EQ(DB_log_combine(c.get(), "SELF", "SELF", "SELF", DB_LOG_UNION, &count), 0)
      << c->error.err_msg1 << c.log.text();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(distinct_ids("SELF"), (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(stored_ids(find("SELF")).size(), 3u);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfiles"), "1");
}

TEST_F(Combinations, RefusedCombinationsCreateNothing)
{
  make("LEFT", IdTable::Shared, {1});
  make("RIGHT", IdTable::Shared, {2});
  VL_LOGINFO roads = parcels_logfile("ROADS_LOG", IdTable::Shared);
  std::snprintf(roads.table_name, sizeof roads.table_name, "%s.ROADS", test_user());
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &roads, DB_LOG_OPEN_NEW, &id), 0) << c->error.err_msg1;
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  int32_t count = 0;
  struct Case {
    const char *first, *second, *result;
    int32_t operation, status;
  } cases[] = {{"LEFT", "ROADS_LOG", "NEW", DB_LOG_UNION, -66},
               {"LEFT", "RIGHT", "NEW", 5, -66},
               {"LEFT", "RIGHT", "NEW", 0, -66},
               {"LEFT", "RIGHT", "RIGHT_COPY", DB_LOG_UNION, 0},
               {"LEFT", "RIGHT", "RIGHT_COPY", DB_LOG_UNION, -252},
               {"LEFT", "MISSING", "NEW", DB_LOG_UNION, -43},
               {"LEFT", "RIGHT", "SOMEONE.NEW", DB_LOG_UNION, -44}};
  for (const Case &t : cases) {
    EXPECT_EQ(DB_log_combine(c.get(), t.first, t.second, t.result, t.operation, &count), t.status)
        << t.first << " " << t.second << " " << t.result << " " << t.operation;
  }
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfiles"), "4");
  EXPECT_EQ(DB_log_combine(c.get(), "LEFT", "RIGHT", "NEW", DB_LOG_UNION, nullptr), -66);
}

} // namespace
} // namespace vlmdb::test::combinations_test
