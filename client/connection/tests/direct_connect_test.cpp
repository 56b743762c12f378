// Direct connections: the stub worker library started on a thread from a
// test home folder, its start values and answers, the clean-up of every
// failure; connections made for plug-ins inside a worker.
#include "connection/connection_create.h"
#include "connection/direct/direct_start.h"
#include "stub_worker/stub_worker.h"
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_direct_connect.h"
#include "vlm_env.h"
#include "vlm_request.h"
#include "vlm_startup_pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include "vlm_build_paths.h"

namespace direct_connect_test
{

namespace
{

namespace fs = std::filesystem;

// A home folder with the stub installed as lib/libvlmworker.so, loaded
// once for the whole program (the client's dlopen finds the same copy).
struct StubHome {
  TempFolder folder;
  std::string library;
  stub::ConfigureFunction configure = nullptr;
  stub::SeenFunction read_seen = nullptr;

  StubHome()
  {
    fs::create_directory(folder.path / "lib");
    library = (folder.path / "lib" / "libvlmworker.so").string();
    fs::copy_file(vlm_build::stub_worker, library);
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    if (handle == nullptr)
      std::abort();
    configure = reinterpret_cast<stub::ConfigureFunction>(dlsym(handle, stub::kConfigure));
    read_seen = reinterpret_cast<stub::SeenFunction>(dlsym(handle, stub::kSeen));
    if (configure == nullptr || read_seen == nullptr)
      std::abort();
  }
  stub::Seen seen() const
  {
    stub::Seen out;
    read_seen(&out);
    return out;
  }
};

StubHome &stub_home()
{
  static StubHome home;
  return home;
}

std::string working_folder()
{
  char folder[VLS_CWD_SIZE] = {};
  return VLS_getcwd(folder) != nullptr ? folder : "";
}

// A fake worker served on the connection's in-memory channel by the stub.
struct Served {
  std::mutex mutex;
  std::shared_ptr<fake::FakeWorker> worker;

  decltype(stub::Plan::serve) serve(fake::Script script)
  {
    return [this, script](CHANLSYS *channel, const std::function<bool()> &answer) {
      auto started = std::make_shared<fake::FakeWorker>(channel, script);
      {
        std::lock_guard lock(mutex);
        worker = started;
      }
      if (!answer())
        return;
      while (!started->wait_until_done()) {
      }
    };
  }
};

class DirectConnect : public ::testing::Test
{
protected:
  VL_ERROR_CODE create(const char *instance, const char *user = "u", const char *password = "p")
  {
    return VLS_connection_create_in(sockets.path.c_str(), nullptr, instance, nullptr, user,
                                    password, &error, &handle);
  }
  void TearDown() override
  {
    VLS_set_direct_answer_wait(nullptr);
    if (handle != nullptr)
      VL_connection_free(handle);
  }
  StubHome &home = stub_home();
  EnvSetting vlmhome{"VLMHOME", home.folder.path.c_str()};
  EnvSetting debug{"VLMDEBUG", nullptr};
  TempFolder sockets;
  const std::string caller_folder = working_folder();
  VL_ERROR error{};
  VL_CONNECTION *handle = nullptr;
};

TEST_F(DirectConnect, StartsTheWorkerLibraryOfTheDbmsOnAThread)
{
  Served served;
  stub::Plan plan;
  plan.serve = served.serve([] {
    fake::Script script = fake::startup(fake::release_of(VL_CURRENT_RELEASE));
    script.push_back(fake::request(GetServerTime, {}, {fake::Long(1700000000)}));
    return script;
  }());
  home.configure(plan);

  ASSERT_EQ(create("vlm:oracle9i:orcl"), 0) << error.err_msg1;
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(working_folder(), caller_folder);
  EXPECT_STREQ(handle->user, "U_FROM_WORKER");
  EXPECT_STREQ(handle->instance, "vlm:oracle9i");
  EXPECT_EQ(handle->socket, 0);
  EXPECT_EQ(handle->release.release, VL_CURRENT_RELEASE);
  EXPECT_EQ(handle->password[0], '\0');
  // The worker serves requests on the in-memory channel.
  VLS_connection_ok(handle);
  ASSERT_EQ(VLS_srvr_command(handle->channel, GetServerTime), 0);
  int32_t time = 0;
  EXPECT_EQ(CH_read_long(handle->channel, &time), 0);
  VLS_connection_return(handle, 0, 1);
  EXPECT_EQ(time, 1700000000);

  VL_connection_free(handle);
  handle = nullptr;
  const stub::Seen seen = home.seen();
  EXPECT_TRUE(seen.ended); // the thread was joined
  ASSERT_EQ(seen.argv.size(), 9u);
  EXPECT_EQ(seen.argv[0], home.library);
  EXPECT_EQ(seen.argv[1], "vlm:oracle9i");
  EXPECT_EQ(seen.argv[3], "orcl");
  EXPECT_EQ(seen.argv[4], "u");
  EXPECT_EQ(seen.argv[6], "This_is_a_threaded_vlmworker");
  for (const std::string &argument : seen.argv)
    EXPECT_EQ(argument.find("p@orcl"), std::string::npos);
  EXPECT_EQ(fs::path(seen.working_folder), home.folder.path);
  EXPECT_EQ(seen.password, "p@orcl");
  EXPECT_EQ(seen.client_kind, 5);
  EXPECT_EQ(seen.product, "vlm");
  EXPECT_EQ(seen.read_only_status, 0);
  EXPECT_EQ(fs::path(seen.home), home.folder.path);
  EXPECT_EQ(seen.client_pid, getpid());
  EXPECT_FALSE(seen.system_name.empty());
  // Neither FIFO nor their folder is left.
  EXPECT_FALSE(fs::exists(fs::path(seen.argv[7]).parent_path()));
  std::lock_guard lock(served.mutex);
  ASSERT_NE(served.worker, nullptr);
  EXPECT_TRUE(served.worker->failures().empty());
  EXPECT_EQ(served.worker->steps_left(), 0);
}

TEST_F(DirectConnect, DbmsErrorOfTheWorkerFillsTheErrorRecord)
{
  stub::Plan plan;
  plan.answer = stub::Answer::DbmsError;
  plan.dbms_code = 1017;
  plan.message1 = "ORA-01017: invalid username/password";
  plan.message2 = std::string(4095, 'm');
  home.configure(plan);
  EXPECT_EQ(create("vlm:oracle9i:orcl"), -51);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(error.vlm_error, -51);
  EXPECT_EQ(error.ext_error, 1017);
  EXPECT_STREQ(error.err_msg1, "ORA-01017: invalid username/password");
  EXPECT_EQ(std::string(error.err_msg2), std::string(sizeof error.err_msg2 - 1, 'm'));
  EXPECT_EQ(working_folder(), caller_folder);
  const stub::Seen seen = home.seen();
  EXPECT_TRUE(seen.ended);
  EXPECT_FALSE(fs::exists(fs::path(seen.argv[7]).parent_path()));
}

std::atomic<int32_t> waited_seconds{0};
int32_t short_wait(int descriptor, int32_t seconds)
{
  waited_seconds = seconds;
  return LO_wait_for_client(descriptor, getpid(), 1) == 1 ? 1 : 0;
}

TEST_F(DirectConnect, SilentWorkerIsEndedAndJoinedAfterTheWait)
{
  VLS_set_direct_answer_wait(short_wait);
  stub::Plan plan;
  plan.answer = stub::Answer::Nothing;
  for (const char *debug_value : {static_cast<const char *>(nullptr), "1"}) {
    EnvSetting debugging("VLMDEBUG", debug_value);
    home.configure(plan);
    EXPECT_EQ(create("vlm:oracle9i:orcl"), -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(waited_seconds, debug_value == nullptr ? 180 : 1800);
    const stub::Seen seen = home.seen();
    EXPECT_TRUE(seen.ended); // joined before the channel went
    EXPECT_FALSE(fs::exists(fs::path(seen.argv[7]).parent_path()));
    EXPECT_EQ(working_folder(), caller_folder);
  }
}

TEST_F(DirectConnect, AnswerCutShortIsANetworkError)
{
  VLS_set_direct_answer_wait(short_wait);
  stub::Plan plan;
  plan.answer = stub::Answer::Truncated;
  home.configure(plan);
  EXPECT_EQ(create("vlm:oracle9i:orcl"), -10);
  EXPECT_EQ(error.vlm_error, -10);
  EXPECT_TRUE(home.seen().ended);
}

TEST_F(DirectConnect, RefusedStartsLeaveTheCallersWorkingFolder)
{
  struct Case {
    const char *instance;
    VL_ERROR_CODE status;
  };
  // No library for SQL Server; none installed for Informix.
  for (const Case c : {Case{"vlm:sqlserver:db", -83}, Case{"vlm:informix:stores", -106}}) {
    EXPECT_EQ(create(c.instance), c.status) << c.instance;
    EXPECT_EQ(error.vlm_error, c.status);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(working_folder(), caller_folder) << c.instance;
  }
  {
    EnvSetting no_home("VLMHOME", nullptr);
    EnvSetting no_kel("KELHOME", nullptr);
    EnvSetting no_lmo("LMOHOME", nullptr);
    EXPECT_EQ(create("vlm:oracle9i:orcl"), -95);
  }
  // A password that cannot take its connect part.
  EXPECT_EQ(create("vlm:oracle9i:orcl", "u", std::string(28, 'p').c_str()), -66);
}

TEST_F(DirectConnect, LibraryOthersMayChangeIsNotLoaded)
{
  TempFolder other;
  fs::create_directory(other.path / "lib");
  fs::copy_file(vlm_build::stub_worker, other.path / "lib" / "libvlmworker.so");
  EnvSetting vlmhome_other("VLMHOME", other.path.c_str());
  for (const char *target : {"lib", "lib/libvlmworker.so"}) {
    const fs::path path = other.path / target;
    const mode_t mode = fs::is_directory(path) ? 0757 : 0646;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    EXPECT_EQ(create("vlm:oracle9i:orcl"), -324) << target;
    EXPECT_EQ(working_folder(), caller_folder);
    ASSERT_EQ(chmod(path.c_str(), fs::is_directory(path) ? 0700 : 0600), 0);
  }
}

TEST(PluginConnection, WorkerJoinsItsChannel)
{
  VL_RELEASE release = fake::release_of(VL_CURRENT_RELEASE);
  VL_ERROR error{};
  VL_CONNECTION *handle = nullptr;
  ASSERT_EQ(VLS_ssa_connection_create(&handle, &error, &release, 4096), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->server_pid, getpid());
  EXPECT_EQ(handle->max_blob_size, 4096);
  EXPECT_EQ(handle->release.release, VL_CURRENT_RELEASE);
  EXPECT_EQ(handle->release.desc[0], '\0');
  {
    fake::FakeWorker worker(handle->channel, {fake::request(30, {}, {fake::Long(0)})});
    EXPECT_EQ(road_request(handle, 30), 0);
    VL_connection_free(handle);
    EXPECT_TRUE(worker.wait_until_done());
    EXPECT_TRUE(worker.failures().empty());
  }
  EXPECT_EQ(VLS_ssa_connection_create(&handle, nullptr, &release, 0), -65);
  EXPECT_EQ(VLS_ssa_connection_create(nullptr, &error, &release, 0), -65);
  EXPECT_EQ(error.vlm_error, -65);
}

} // namespace

} // namespace direct_connect_test
