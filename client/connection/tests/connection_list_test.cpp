// The connection list, the handle check, records made for trusted callers,
// freeing, and the global locks across fork.
#include "test_connection.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace connection_list_test
{

namespace
{

VL_CONNECTION *made()
{
  VL_CONNECTION *cell = nullptr;
  EXPECT_EQ(VLS_connection_make(VLS_connection_check_word(7, &cell), 7, &cell), 0);
  return cell;
}

TEST(ConnectionList, NotStartedWhileNoConnectionIsListed)
{
  VL_RELEASE release{};
  ASSERT_EQ(VLS_any_connections(), -5);
  VL_CONNECTION *connection = made();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(VLS_any_connections(), 0);
  EXPECT_EQ(VL_connection_get_release(connection, &release), 0);
  VL_connection_free(connection);
  EXPECT_EQ(VLS_any_connections(), -5);

  // A record that is not listed is refused with -5 while none is.
  VL_CONNECTION unlisted{};
  VLS_connection_init(&unlisted);
  EXPECT_EQ(VL_connection_get_release(&unlisted, &release), -5);
  EXPECT_EQ(VLS_connection_ok(nullptr), -92);
}

TEST(ConnectionList, MakeChecksTheWordOfItsTrustedCaller)
{
  VL_CONNECTION *cell = reinterpret_cast<VL_CONNECTION *>(0x1);
  EXPECT_EQ(VLS_connection_make(VLS_connection_check_word(7, &cell) ^ 1, 7, &cell), -1);
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(VLS_connection_make(VLS_connection_check_word(8, &cell), 7, &cell), -1);
  EXPECT_EQ(VLS_connection_make(0, 7, nullptr), -65);
  EXPECT_EQ(VLS_any_connections(), -5);
}

TEST(ConnectionList, FindsAConnectionByItsChannel)
{
  TestConnection first(CH_KIND_SOCKET, {});
  TestConnection second(CH_KIND_MEMORY, {});
  EXPECT_EQ(VLS_get_connection_by_chanl(first->channel), first.get());
  EXPECT_EQ(VLS_get_connection_by_chanl(second->channel), second.get());
  EXPECT_EQ(VLS_get_connection_by_chanl(nullptr), nullptr);
  CHANLSYS *channel = nullptr;
  EXPECT_EQ(VLS_connection_get_chanlsys(second.get(), &channel), 0);
  EXPECT_EQ(channel, second->channel);
  EXPECT_EQ(VLS_connection_get_chanlsys(nullptr, &channel), -1);
  EXPECT_EQ(VLS_connection_get_chanlsys(second.get(), nullptr), -65);

  CHANLSYS *kept = first->channel;
  first.free();
  EXPECT_EQ(VLS_get_connection_by_chanl(kept), nullptr);
  ASSERT_TRUE(first.worker->wait_until_done());
  EXPECT_EQ(first.worker->count(23), 1);
}

TEST(ConnectionList, DestroyedRecordIsRefusedAndLeftAlone)
{
  TestConnection live(CH_KIND_SOCKET, {});
  VL_CONNECTION destroyed{};
  VLS_connection_init(&destroyed);
  std::memcpy(destroyed.tag, "!!!", 4);
  destroyed.concurrency = VL_LOCK_POLICY; // would be locked through a null mutex
  const VL_CONNECTION before = destroyed;
  VL_RELEASE release{};
  VL_ERROR error{};
  EXPECT_EQ(VL_connection_get_release(&destroyed, &release), -92);
  EXPECT_EQ(VL_connection_get_ext_error(&destroyed, &error), -92);
  EXPECT_EQ(VL_connection_set_concurrency(&destroyed, VL_TRYLOCK_POLICY), -92);
  VL_connection_free(&destroyed);
  EXPECT_EQ(std::memcmp(&before, &destroyed, sizeof destroyed), 0);
}

// The cached lists go with the record; the layer list with its coordinate
// references also when the connection was the last one (the sanitizer
// build reports anything left).
TEST(ConnectionList, FreeReleasesEverythingTheRecordOwns)
{
  VL_CONNECTION *connection = made();
  ASSERT_NE(connection, nullptr);
  auto strings = [](int count) {
    auto **array =
        static_cast<char **>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char *)));
    for (int i = 0; i < count; ++i)
      array[i] = strdup("entry");
    return array;
  };
  connection->sql_functions = strings(3);
  connection->num_sql_functions = 3;
  connection->keywords = strings(2);
  connection->num_keywords = 2;
  connection->options = strings(1);
  connection->num_options = 1;
  connection->shape_attr_names = strings(4);
  const int layers = 2;
  auto **list = static_cast<VL_LAYERINFO **>(
      std::calloc(1, layers * (sizeof(VL_LAYERINFO *) + sizeof(VL_LAYERINFO))));
  auto *records = reinterpret_cast<VL_LAYERINFO *>(list + layers);
  for (int i = 0; i < layers; ++i) {
    list[i] = &records[i];
    ASSERT_EQ(GkCoordRefCreate(&records[i].coordref), 0);
  }
  connection->layers = list;
  connection->num_layers = layers;
  VL_connection_free(connection);
  EXPECT_EQ(VLS_any_connections(), -5);
}

TEST(ConnectionList, FreeAllDestroysEveryListedConnection)
{
  made();
  made();
  EXPECT_EQ(VLS_any_connections(), 0);
  VLS_connections_free_all();
  EXPECT_EQ(VLS_any_connections(), -5);
}

// A child forked while other threads add and remove connections finds the
// list and the global locks usable.
TEST(ConnectionList, ForkWhileTheListChanges)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  // The sanitizer's allocator keeps its own locks across fork: a child forked
  // while the other thread allocates can wait on them forever.
  GTEST_SKIP() << "the address sanitizer's allocator is not fork-safe in a threaded process";
#endif
#endif
  std::atomic<bool> going{true};
  std::thread churn([&] {
    while (going) {
      VL_CONNECTION *connection = made();
      VL_connection_set_concurrency(connection, VL_LOCK_POLICY);
      VL_connection_free(connection);
    }
  });
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      VL_CONNECTION *connection = nullptr;
      const bool ok =
          VLS_connection_make(VLS_connection_check_word(3, &connection), 3, &connection) == 0 &&
          VL_connection_set_concurrency(connection, VL_TRYLOCK_POLICY) == 0;
      VL_connection_free(connection);
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  going = false;
  churn.join();
}

} // namespace

} // namespace connection_list_test
