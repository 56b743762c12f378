// Concurrency policies: who may use a connection while another thread
// holds it, and nested requests of the holding thread.
#include "test_connection.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace concurrency_test
{

namespace
{

using namespace std::chrono_literals;

VL_ERROR_CODE from_other_thread(VL_CONNECTION *connection)
{
  VL_RELEASE release{};
  return std::async(std::launch::async,
                    [&] { return VL_connection_get_release(connection, &release); })
      .get();
}

TEST(Concurrency, PolicyTwoRefusesAnotherThreadAtOnce)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(40, {}, {fake::Long(0)}, fake::End::Stall)});
  ASSERT_EQ(VL_connection_set_concurrency(c.get(), VL_TRYLOCK_POLICY), 0);
  auto inside = std::async(std::launch::async, [&] { return road_request(c.get(), 40); });
  ASSERT_TRUE(c.worker->wait_for_stall());
  std::strcpy(c->error.err_msg1, "kept");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(from_other_thread(c.get()), -111);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_STREQ(c->error.err_msg1, "kept"); // a refused check records nothing
  c.worker->release_stall();
  EXPECT_EQ(inside.get(), 0);
  EXPECT_EQ(from_other_thread(c.get()), 0);
}

TEST(Concurrency, PolicyOneBelongsToItsThreadWhileItLives)
{
  TestConnection c(CH_KIND_SOCKET, {});
  std::promise<void> finish;
  std::promise<void> set;
  std::thread owner([&] {
    EXPECT_EQ(VL_connection_set_concurrency(c.get(), VL_ONE_THREAD_POLICY), 0);
    set.set_value();
    finish.get_future().wait();
  });
  set.get_future().wait();
  EXPECT_EQ(from_other_thread(c.get()), -110);
  finish.set_value();
  owner.join();
  EXPECT_EQ(from_other_thread(c.get()), 0);
  EXPECT_EQ(c->concurrency, VL_UNPROTECTED_POLICY);
}

TEST(Concurrency, PolicyValues)
{
  TestConnection c(CH_KIND_SOCKET, {});
  EXPECT_EQ(VL_connection_set_concurrency(c.get(), 4), -66);
  EXPECT_EQ(c->error.vlm_error, -66);
  EXPECT_EQ(VL_connection_set_concurrency(c.get(), -1), -66);
  EXPECT_EQ(VL_connection_set_concurrency(c.get(), VL_UNPROTECTED_POLICY), 0);
  for (VL_CONCURRENCY_POLICY policy : {VL_LOCK_POLICY, VL_LOCK_POLICY, VL_TRYLOCK_POLICY,
                                       VL_ONE_THREAD_POLICY, VL_UNPROTECTED_POLICY}) {
    EXPECT_EQ(VL_connection_set_concurrency(c.get(), policy), 0) << policy;
    EXPECT_EQ(c->concurrency, policy);
    EXPECT_EQ(c->mutex != nullptr, policy == VL_LOCK_POLICY || policy == VL_TRYLOCK_POLICY);
    EXPECT_EQ(c->thread_lock != nullptr, policy == VL_ONE_THREAD_POLICY);
  }
}

// The holding thread enters again without waiting or being refused; the
// lock is free only after its outermost request.
TEST(Concurrency, NestedCallsOfTheHoldingThread)
{
  for (VL_CONCURRENCY_POLICY policy : {VL_LOCK_POLICY, VL_TRYLOCK_POLICY}) {
    TestConnection c(CH_KIND_SOCKET, {});
    ASSERT_EQ(VL_connection_set_concurrency(c.get(), policy), 0);
    ASSERT_EQ(VLS_connection_ok(c.get()), 0); // an outer request
    VL_RELEASE release{};
    EXPECT_EQ(VL_connection_get_release(c.get(), &release), 0) << policy;
    std::atomic<bool> entered{false};
    std::thread other([&] {
      VL_RELEASE mine{};
      VL_ERROR_CODE status;
      while ((status = VL_connection_get_release(c.get(), &mine)) == -111)
        std::this_thread::sleep_for(1ms);
      EXPECT_EQ(status, 0);
      entered = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(entered) << policy;
    VLS_connection_return(c.get(), 0, 1);
    other.join();
    EXPECT_TRUE(entered);
  }
}

} // namespace

} // namespace concurrency_test
