// Instances on two threads keep their own error stacks.
#include "le_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// Records `count` errors of `code` on an instance of its own thread, while
// the other thread does the same; both stacks must hold only their own.
void record_on_own_instance(int32_t code, std::atomic<int> &ready, int32_t &seen_code,
                            int32_t &seen_count)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_instance_init(&instance) != 0)
    return;
  ++ready;
  while (ready.load() < 2)
    std::this_thread::yield();
  for (int i = 0; i < 20; ++i)
    LE_set_error(code, "");
  LE_INSTANCE *active = nullptr;
  LE_find_active_instance(&active);
  seen_count = 0;
  seen_code = 0;
  char info[LE_ERROR_INFO_SIZE];
  for (int32_t i = 0; active == instance && i < LE_ERROR_STACK_SIZE; ++i) {
    int32_t entry = 0;
    if (LE_instance_get_error(instance, i, &entry, info) != 0)
      break;
    if (entry == code)
      ++seen_count;
    else
      seen_code = entry;
  }
  LE_instance_done(instance);
}

TEST(Threads, TwoInstancesKeepTheirOwnStacks)
{
  ASSERT_EQ(LE_init(), 0);
  std::atomic<int> ready{0};
  int32_t stray[2] = {-7, -7};
  int32_t counts[2] = {0, 0};
  std::thread first(record_on_own_instance, LE_NO_MATCH, std::ref(ready), std::ref(stray[0]),
                    std::ref(counts[0]));
  std::thread second(record_on_own_instance, LE_CAND_LOW_SCORE, std::ref(ready), std::ref(stray[1]),
                     std::ref(counts[1]));
  first.join();
  second.join();
  EXPECT_EQ(counts[0], 20);
  EXPECT_EQ(counts[1], 20);
  EXPECT_EQ(stray[0], 0);
  EXPECT_EQ(stray[1], 0);
  LE_INSTANCE *none = nullptr;
  EXPECT_EQ(LE_find_active_instance(&none), -1); // the test's own thread has none
  EXPECT_EQ(LE_done(), 0);
}

TEST(Threads, IdsAndTheMasterLock)
{
  ASSERT_EQ(LE_init(), 0);
  LE_THREAD_ID self = 0;
  ASSERT_EQ(LE_get_thread_id(&self), 0);
  EXPECT_EQ(LE_get_thread_id(nullptr), -1);
  EXPECT_EQ(_LE_threads_equal(self, _LE_get_thread_id(nullptr)), 1);
  LE_THREAD_ID other = 0;
  std::thread([&other] { LE_get_thread_id(&other); }).join();
  EXPECT_EQ(_LE_threads_equal(self, other), 0);
  EXPECT_EQ(LE_get_master_lock(), 0);
  EXPECT_EQ(LE_release_master_lock(), 0);
  EXPECT_EQ(LE_done(), 0);
}

} // namespace
