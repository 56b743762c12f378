#include "util/threads/mutex_fork.h"
#include "vlm_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;

struct MutexDeleter {
  void operator()(VLS_MUTEX *m) const
  {
    VLS_Mutex_Destroy(m);
  }
};
using MutexPtr = std::unique_ptr<VLS_MUTEX, MutexDeleter>;

MutexPtr make_mutex(uint32_t flags)
{
  VLS_MUTEX *m = nullptr;
  EXPECT_EQ(VLS_Mutex_Create(flags, 0, &m), 0);
  return MutexPtr(m);
}

// Runs VLS_Mutex_Lock on another thread; `entered` turns true once it holds
// the record, and the thread releases it again at once.
class Locker
{
public:
  explicit Locker(VLS_MUTEX *m)
      : thread_([this, m] {
          EXPECT_EQ(VLS_Mutex_Lock(m), 0);
          entered_ = true;
          EXPECT_EQ(VLS_Mutex_UnLock(m), 0);
        })
  {
  }
  ~Locker()
  {
    thread_.join();
  }
  bool entered() const
  {
    return entered_;
  }
  bool wait_entered() const
  {
    for (int i = 0; i < 500 && !entered_; ++i)
      std::this_thread::sleep_for(10ms);
    return entered_;
  }

private:
  std::atomic<bool> entered_{false};
  std::thread thread_;
};

VL_ERROR_CODE trylock_from_other_thread(VLS_MUTEX *m)
{
  VL_ERROR_CODE status = 0;
  std::thread([&] {
    status = VLS_Mutex_TryLock(m);
    if (status == 0)
      VLS_Mutex_UnLock(m);
  }).join();
  return status;
}

TEST(Mutex, RecursiveRecordIsFreeOnlyAfterTheLastUnlock)
{
  auto m = make_mutex(VLS_MUTEX_RECURSIVE);
  ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
  ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
  Locker waiter(m.get());
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(VLS_Mutex_UnLock(m.get()), 0);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(waiter.entered());
  ASSERT_EQ(VLS_Mutex_UnLock(m.get()), 0);
  EXPECT_TRUE(waiter.wait_entered());
}

TEST(Mutex, WaiterWakesWhenTryLockHolderReleases)
{
  // A record taken by try-lock must still hand over to a waiting locker.
  auto m = make_mutex(VLS_MUTEX_TRYLOCK | VLS_MUTEX_RECURSIVE);
  ASSERT_EQ(VLS_Mutex_TryLock(m.get()), 0);
  Locker waiter(m.get());
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(waiter.entered());
  ASSERT_EQ(VLS_Mutex_UnLock(m.get()), 0);
  EXPECT_TRUE(waiter.wait_entered());
}

TEST(Mutex, TryLockResults)
{
  struct Case {
    uint32_t flags;
    bool held_by_me;
    VL_ERROR_CODE from_me;
    VL_ERROR_CODE from_other;
  };
  const Case cases[] = {
      {VLS_MUTEX_TRYLOCK, false, 0, 0},
      {VLS_MUTEX_TRYLOCK, true, VLS_MUTEX_BUSY, VLS_MUTEX_BUSY},
      {VLS_MUTEX_TRYLOCK | VLS_MUTEX_RECURSIVE, true, 0, VLS_MUTEX_BUSY},
      {0, false, -66, -66},
      {0, true, -66, -66},
      {VLS_MUTEX_RECURSIVE, true, -66, -66},
      {VLS_MUTEX_TRYLOCK | VLS_MUTEX_DISABLED, false, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " held " << c.held_by_me);
    auto m = make_mutex(c.flags);
    if (c.held_by_me) {
      ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
    }
    EXPECT_EQ(trylock_from_other_thread(m.get()), c.from_other);
    VL_ERROR_CODE mine = VLS_Mutex_TryLock(m.get());
    EXPECT_EQ(mine, c.from_me);
    if (mine == 0) {
      EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
    }
    if (c.held_by_me) {
      EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
      EXPECT_EQ(trylock_from_other_thread(m.get()), c.from_me == -66 ? -66 : 0);
    }
  }
}

TEST(Mutex, OnlyTheHolderMayUnlock)
{
  for (uint32_t flags : {0u, VLS_MUTEX_RECURSIVE}) {
    SCOPED_TRACE(flags);
    auto m = make_mutex(flags);
    EXPECT_EQ(VLS_Mutex_UnLock(m.get()), -113) << "unlock of a free record";
    ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
    VL_ERROR_CODE other = 0;
    std::thread([&] { other = VLS_Mutex_UnLock(m.get()); }).join();
    EXPECT_EQ(other, -113);
    EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
  }
}

TEST(Mutex, PlainRecordRefusesRelockByItsHolder)
{
  auto m = make_mutex(0);
  ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
  EXPECT_EQ(VLS_Mutex_Lock(m.get()), -113);
  EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
}

TEST(Mutex, DisabledRecordNeverBlocks)
{
  auto m = make_mutex(VLS_MUTEX_DISABLED | VLS_MUTEX_RECURSIVE);
  ASSERT_EQ(VLS_Mutex_Lock(m.get()), 0);
  Locker other(m.get());
  EXPECT_TRUE(other.wait_entered());
  EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
  EXPECT_EQ(VLS_Mutex_UnLock(m.get()), 0);
}

TEST(Mutex, NullRecords)
{
  EXPECT_EQ(VLS_Mutex_Create(0, 0, nullptr), -65);
  EXPECT_EQ(VLS_Mutex_Lock(nullptr), -65);
  EXPECT_EQ(VLS_Mutex_TryLock(nullptr), -65);
  EXPECT_EQ(VLS_Mutex_UnLock(nullptr), -65);
  EXPECT_EQ(VLS_Mutex_Destroy(nullptr), -65);
}

// Forks while `forking_thread_holds` says whether the forking thread holds the
// plain record; the child must be able to take and release it.
void expect_child_can_use_after_fork(VLS_MUTEX *m, bool forking_thread_holds)
{
  if (forking_thread_holds) {
    ASSERT_EQ(VLS_Mutex_Lock(m), 0);
  }
  VLS_Mutex_ForkPrepare(m);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    VLS_Mutex_ForkChild(m);
    alarm(5);
    bool ok = true;
    if (forking_thread_holds)
      ok = VLS_Mutex_UnLock(m) == 0;
    ok = ok && VLS_Mutex_Lock(m) == 0 && VLS_Mutex_UnLock(m) == 0;
    _exit(ok ? 0 : 1);
  }
  VLS_Mutex_ForkParent(m);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  if (forking_thread_holds) {
    EXPECT_EQ(VLS_Mutex_UnLock(m), 0);
  }
  EXPECT_EQ(trylock_from_other_thread(m), 0);
}

TEST(Mutex, ForkHandlersKeepRecordsUsable)
{
  for (uint32_t flags : {VLS_MUTEX_TRYLOCK, VLS_MUTEX_TRYLOCK | VLS_MUTEX_RECURSIVE}) {
    for (bool holds : {false, true}) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << " holds " << holds);
      auto m = make_mutex(flags);
      expect_child_can_use_after_fork(m.get(), holds);
    }
  }
}

TEST(ThreadLock, TestReportsOwnerState)
{
  EXPECT_EQ(VLS_ThreadLock_Test(nullptr), -2);
  EXPECT_EQ(VLS_ThreadLock_Destroy(nullptr), -65);

  VLS_THREADLOCK *mine = nullptr;
  ASSERT_EQ(VLS_ThreadLock_Create(&mine), 0);
  EXPECT_EQ(VLS_ThreadLock_Test(mine), 0);
  int32_t from_other = 0;
  std::thread([&] { from_other = VLS_ThreadLock_Test(mine); }).join();
  EXPECT_EQ(from_other, 1);
  EXPECT_EQ(VLS_ThreadLock_Destroy(mine), 0);

  VLS_THREADLOCK *orphan = nullptr;
  std::thread([&] { ASSERT_EQ(VLS_ThreadLock_Create(&orphan), 0); }).join();
  EXPECT_EQ(VLS_ThreadLock_Test(orphan), -1);
  EXPECT_EQ(VLS_ThreadLock_Destroy(orphan), 0);
}

// Thread ids of ended threads are reused: a new thread that gets the ended
// owner's id is not the owner.
TEST(ThreadLock, NewThreadWithTheEndedOwnersIdIsNotTheOwner)
{
  VLS_THREADLOCK *orphan = nullptr;
  pthread_t owner{};
  std::thread([&] {
    ASSERT_EQ(VLS_ThreadLock_Create(&orphan), 0);
    owner = pthread_self();
  }).join();
  bool reused = false;
  for (int attempt = 0; attempt < 100 && !reused; ++attempt) {
    std::thread([&] {
      if (pthread_equal(pthread_self(), owner)) {
        reused = true;
        EXPECT_EQ(VLS_ThreadLock_Test(orphan), -1);
      }
    }).join();
  }
  EXPECT_EQ(VLS_ThreadLock_Destroy(orphan), 0);
  if (!reused)
    GTEST_SKIP() << "no thread got the ended owner's id";
}

} // namespace
