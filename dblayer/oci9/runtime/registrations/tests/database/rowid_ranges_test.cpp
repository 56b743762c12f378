// Row-id ranges through the pipes and sequences of registrations, in one
// connection, in two processes drawing at once and in many processes each
// with a registration of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "runtime/registrations/rowid_pipe.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"

namespace vlmdb::test
{
namespace
{

using Range = std::pair<uint32_t, uint32_t>;

class RowidRanges : public ::testing::Test
{
protected:
  void SetUp() override
  {
    c.open_test_user();
    std::strcpy(reg.owner, test_user());
    std::strcpy(reg.table_name, "PARCELS");
    std::strcpy(reg.rowid_column, "OBJECTID");
    reg.reg_id = 71;
    reg.flags = 2;
    reg.minimum_id = 1;
    for (const char *sql : {"DROP SEQUENCE R71", "DROP TABLE parcels"})
      db_execute_ddlsql(c.get(), sql, 0, DB_EXEC_RESET);
    ASSERT_EQ(DBS_registration_clear_rowids(c.get(), 71), 0) << c->error.err_msg2;
  }
  void TearDown() override
  {
    DBS_registration_clear_rowids(c.get(), 71);
  }
  void make_sequence(uint32_t start, int32_t increment)
  {
    ASSERT_EQ(DBS_sequence_create(c.get(), "R71", start, increment, DB_ROWID_MAXIMUM, 0,
                                  DBS_SEQUENCE_NO_CACHE),
              0)
        << c->error.err_msg2;
  }
  void offer(uint32_t start, uint32_t count)
  {
    ASSERT_EQ(DBS_registration_return_rowid_range(c.get(), 71, start, count), 0)
        << c->error.err_msg2;
  }
  Range get(uint32_t wanted, int32_t increment = 16)
  {
    Range range{7, 7};
    EXPECT_EQ(DBS_registration_get_rowid_range(c.get(), &reg, wanted, increment, &range.first,
                                               &range.second),
              0)
        << c->error.ext_error << " " << c->error.err_msg1 << " " << c->error.err_msg2;
    return range;
  }
  // Every range left in the pipe, in order.
  std::vector<Range> pipe_contents()
  {
    std::vector<Range> ranges;
    Range range;
    while (S_rowid_range_from_pipe(c.get(), 71, &range.first, &range.second) == 0)
      ranges.push_back(range);
    return ranges;
  }
  uint32_t next_value()
  {
    uint32_t value = 0;
    EXPECT_EQ(DBS_sequence_get_nextval(c.get(), "R71", &value), 0);
    return value;
  }

  Instance c;
  VL_REGINFO reg{};
};

TEST_F(RowidRanges, ConsecutiveDrawsMakeOneRange)
{
  make_sequence(1, 16);
  EXPECT_EQ(get(40), Range(1, 48));
  EXPECT_EQ(next_value(), 49u);
  EXPECT_TRUE(pipe_contents().empty());
}

TEST_F(RowidRanges, ABlockAnotherProcessSeparatedGoesToThePipe)
{
  // The sequence jumps as if another process drew between the two draws.
  make_sequence(1, 99);
  EXPECT_EQ(get(32), Range(1, 16));
  EXPECT_EQ(pipe_contents(), (std::vector<Range>{{100, 16}}));
}

TEST_F(RowidRanges, PipeRangesAreCutToTheMinimumId)
{
  reg.minimum_id = 100;
  offer(90, 20);
  EXPECT_EQ(get(40), Range(100, 10));
  offer(10, 5);
  offer(200, 16);
  offer(300, 16);
  EXPECT_EQ(get(40), Range(200, 16)); // the first dropped, the second whole
  EXPECT_EQ(pipe_contents(), (std::vector<Range>{{300, 16}}));
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_ROWID_TO_PIPE].hits, 4);
}

TEST_F(RowidRanges, WantingNothingDrawsNothing)
{
  // No sequence exists: a draw would fail.
  EXPECT_EQ(get(0), Range(0, 0));
  uint32_t start = 1, count = 1;
  EXPECT_EQ(DBS_registration_get_rowid_range(c.get(), &reg, 16, 0, &start, &count), -66);
}

TEST_F(RowidRanges, AMissingSequenceOfOurTableStartsAboveItsHighestRowId)
{
  ASSERT_EQ(
      db_execute_ddlsql(c.get(), "CREATE TABLE parcels (objectid INTEGER)", 0, DB_EXEC_COMMIT), 0);
  ASSERT_EQ(db_execute_ddlsql(c.get(), "INSERT INTO parcels VALUES (57)", 0, DB_EXEC_COMMIT), 0);
  EXPECT_EQ(get(16), Range(58, 16));
  int32_t increment = 0;
  ASSERT_EQ(DBS_sequence_get_increment(c.get(), "R71", &increment), 0);
  EXPECT_EQ(increment, 16);
  EXPECT_EQ(get(16), Range(74, 16));
  // The minimum id wins when it lies higher.
  db_execute_ddlsql(c.get(), "DROP SEQUENCE R71", 0, DB_EXEC_RESET);
  reg.minimum_id = 1000;
  EXPECT_EQ(get(1), Range(1000, 16));
}

TEST_F(RowidRanges, AMissingSequenceOfAnotherOwnersTableIsNotCreated)
{
  std::strcpy(reg.owner, "VLM");
  uint32_t start = 1, count = 1;
  EXPECT_EQ(DBS_registration_get_rowid_range(c.get(), &reg, 16, 16, &start, &count), -400);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DBS_sequence_exists(c.get(), "VLM.R71"), -400);
}

TEST_F(RowidRanges, RaisingToTheMinimumOffersTheRestOfTheReachingBlock)
{
  make_sequence(65, 16); // draws 65, 81, 97
  reg.minimum_id = 105;
  ASSERT_EQ(DBS_registration_set_minimum_rowid(c.get(), &reg), 0) << c->error.err_msg2;
  EXPECT_EQ(pipe_contents(), (std::vector<Range>{{105, 8}}));
  EXPECT_EQ(next_value(), 113u);
}

TEST_F(RowidRanges, SwitchingToSingleAllocationKeepsTheLastBlockUsable)
{
  make_sequence(33, 16);
  reg.flags |= DB_REG_SINGLE_ROWID_ALLOCATION;
  ASSERT_EQ(DBS_registration_set_increment(c.get(), &reg), 0) << c->error.err_msg2;
  EXPECT_EQ(pipe_contents(), (std::vector<Range>{{33, 16}, {49, 1}}));
  int32_t increment = 0;
  ASSERT_EQ(DBS_sequence_get_increment(c.get(), "R71", &increment), 0);
  EXPECT_EQ(increment, 1);
  EXPECT_EQ(next_value(), 50u);
  // And back to blocks: only the increment changes.
  reg.flags &= ~DB_REG_SINGLE_ROWID_ALLOCATION;
  ASSERT_EQ(DBS_registration_set_increment(c.get(), &reg), 0);
  ASSERT_EQ(DBS_sequence_get_increment(c.get(), "R71", &increment), 0);
  EXPECT_EQ(increment, 16);
  EXPECT_TRUE(pipe_contents().empty());
}

TEST_F(RowidRanges, ClearingEmptiesThePipe)
{
  offer(1, 16);
  offer(17, 16);
  offer(33, 16);
  EXPECT_EQ(DBS_registration_clear_rowids(c.get(), 71), 0);
  EXPECT_TRUE(pipe_contents().empty());
  EXPECT_EQ(DBS_registration_clear_rowids(c.get(), 71), 0);
}

// Draws `rounds` ranges in a process of its own and writes them to `fd`.
[[noreturn]] void draw_in_child(int fd, VL_REGINFO reg, int32_t rounds)
{
  int status = 1;
  {
    Instance child;
    if (child.open(test_user(), test_password()) == 0) {
      status = 0;
      for (int32_t i = 0; i < rounds && status == 0; ++i) {
        uint32_t range[2];
        status = DBS_registration_get_rowid_range(child.get(), &reg, 40, 16, &range[0], &range[1]);
        if (status == 0 && write(fd, range, sizeof range) != sizeof range)
          status = 1;
        // Now and then a leftover goes back for the other process.
        if (status == 0 && i % 5 == 0 && range[1] > 20)
          status = DBS_registration_return_rowid_range(child.get(), reg.reg_id, range[0] + 20,
                                                       range[1] - 20);
      }
    }
  }
  _exit(status == 0 ? 0 : 1);
}

TEST_F(RowidRanges, TwoProcessesDrawingAtOnceNeverShareAnId)
{
  make_sequence(1, 16);
  int fds[2][2];
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(pipe(fds[i]), 0);
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      close(fds[i][0]);
      draw_in_child(fds[i][1], reg, 60);
    }
    close(fds[i][1]);
  }
  std::vector<uint32_t> ids;
  for (int i = 0; i < 2; ++i) {
    uint32_t range[2];
    int32_t round = 0;
    while (read(fds[i][0], range, sizeof range) == sizeof range) {
      // A child keeps the first 20 ids of a range it gave the rest of back.
      const uint32_t kept = (round++ % 5 == 0 && range[1] > 20) ? 20 : range[1];
      for (uint32_t id = range[0]; id < range[0] + kept; ++id)
        ids.push_back(id);
    }
    close(fds[i][0]);
    int status = 0;
    ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Every draw gives at least one id; one taken from the pipe may be a short
  // leftover of the other process.
  EXPECT_GE(ids.size(), 2u * 60);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id was handed out twice";
}

// In a process of its own: offers three ranges of registration `id`, says
// so on `ready` and waits for a byte on `go`, then takes them back. Exits
// 0 when every call answered at once (under three seconds: short of the
// four a send waits for room, with slack for a loaded machine; the first
// offer and take prepare their statements) and the ranges came back in
// order, else with the step that failed: 1 the login or the emptying, 2 an
// offer, 3 a take.
[[noreturn]] void offer_then_take_in_child(int32_t id, int ready, int go)
{
  using Clock = std::chrono::steady_clock;
  constexpr uint32_t kRanges = 3;
  auto at_once = [](Clock::time_point began) {
    return Clock::now() - began < std::chrono::seconds(3);
  };
  int failed = 1;
  {
    Instance child;
    Range taken{0, 0};
    // Emptied first: an interrupted run may have left ranges in the pipe.
    if (child.open(test_user(), test_password()) == 0 &&
        DBS_registration_clear_rowids(child.get(), id) == 0)
      failed = 0;
    for (uint32_t i = 0; i < kRanges && failed == 0; ++i) {
      const auto began = Clock::now();
      if (DBS_registration_return_rowid_range(child.get(), id, id * 1000u + i * 16, 16) != 0 ||
          (i > 0 && !at_once(began)))
        failed = 2;
    }
    char byte = 0;
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1)
      failed = 1;
    for (uint32_t i = 0; i <= kRanges && failed == 0; ++i) {
      const auto began = Clock::now();
      const int32_t status = S_rowid_range_from_pipe(child.get(), id, &taken.first, &taken.second);
      if (!at_once(began) || (i < kRanges ? status != 0 || taken != Range(id * 1000u + i * 16, 16)
                                          : status != -450))
        failed = 3;
    }
  }
  _exit(failed);
}

TEST(RowidPipes, FortyRegistrationsHoldRangesAtOnceWithoutWaiting)
{
  constexpr int32_t kProcesses = 40;
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int32_t i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      offer_then_take_in_child(7200 + i, ready[1], go[0]);
    children.push_back(child);
  }
  // Every pipe holds its ranges before any is taken.
  char bytes[kProcesses] = {};
  for (int32_t got = 0; got < kProcesses;) {
    const ssize_t n = read(ready[0], bytes, sizeof bytes);
    ASSERT_GT(n, 0);
    got += static_cast<int32_t>(n);
  }
  ASSERT_EQ(write(go[1], bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  for (int fd : {ready[0], ready[1], go[0], go[1]})
    close(fd);
  int failed[4] = {0, 0, 0, 0};
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ++failed[WIFEXITED(status) && WEXITSTATUS(status) < 4 ? WEXITSTATUS(status) : 1];
  }
  EXPECT_EQ(failed[0], kProcesses) << failed[1] << " logins, " << failed[2] << " offers and "
                                   << failed[3] << " takes failed or waited";
}

} // namespace
} // namespace vlmdb::test
