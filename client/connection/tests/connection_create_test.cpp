// Connecting through a fake listener: what both logins carry, the old
// protocol retry, the worker link of each mode, the start-up values and
// the failures.
#include "connection/connection_create.h"
#include "fake_listener.h"
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

namespace connection_create_test
{

namespace
{

using fake::ListenerScript;
using fake::Long;

// The loopback address needs no reverse look-up.
class Create : public ::testing::Test
{
protected:
  EnvSetting no_ip_test{"VLMNOIPTEST", "1"};
  EnvSetting force_xdr{"VLMFORCEXDR", nullptr};
  EnvSetting language{"VLM_LANG", nullptr};
  EnvSetting user{"VLMUSER", nullptr};
  EnvSetting password{"VLMPASSWORD", nullptr};
  EnvSetting database{"VLMDATABASE", nullptr};
  EnvSetting instance{"VLMINSTANCE", nullptr};
  EnvSetting server{"VLMSERVER", nullptr};
  TempFolder folder;
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;

  ~Create() override
  {
    if (connection != nullptr)
      VL_connection_free(connection);
  }

  VL_ERROR_CODE create(fake::FakeListener &listener, const char *instance_text = nullptr,
                       const char *database_name = "", const char *user_name = "",
                       const char *secret = "")
  {
    const std::string service = listener.service();
    const VL_ERROR_CODE status =
        VLS_connection_create_in(folder.path.c_str(), "127.0.0.1",
                                 instance_text != nullptr ? instance_text : service.c_str(),
                                 database_name, user_name, secret, &error, &connection);
    EXPECT_TRUE(listener.wait_until_done());
    EXPECT_TRUE(listener.failures().empty()) << listener.failures()[0];
    return status;
  }
};

// A worker of `release` that starts up and then serves `more`.
fake::Script worker_of(int32_t release, fake::Script more = {}, bool old_protocol = false)
{
  fake::Script script = fake::startup(fake::release_of(release), 1 << 20, 8, old_protocol);
  script.insert(script.end(), more.begin(), more.end());
  return script;
}

TEST_F(Create, LoginsOfAnAnonymousClient)
{
  for (const char *force : {static_cast<const char *>(nullptr), "1"}) {
    EnvSetting xdr("VLMFORCEXDR", force);
    ListenerScript script;
    script.worker = worker_of(VL_CURRENT_RELEASE);
    fake::FakeListener listener(script);
    ASSERT_EQ(create(listener), 0);
    const auto logins = listener.logins();
    ASSERT_EQ(logins.size(), 2u);
    for (const fake::Login &login : logins) {
      EXPECT_EQ(login.kind, force != nullptr ? 0 : 5);
      EXPECT_EQ(login.release, 89003);
      EXPECT_FALSE(login.sysname.empty());
      EXPECT_FALSE(login.nodename.empty());
    }
    EXPECT_EQ(logins[0].user, "");
    EXPECT_EQ(logins[0].password.rfind(std::to_string(getpid()) + "_", 0), 0u);
    EXPECT_EQ(logins[1].user, "null=user");
    EXPECT_EQ(logins[1].database, "");
    EXPECT_NE(logins[1].password, "null=password");
    EXPECT_EQ(listener.password(), "null=password");
    VL_connection_free(connection);
    connection = nullptr;
  }
}

TEST_F(Create, NamesFromTheArgumentsAndTheConnectionAfterwards)
{
  ListenerScript script;
  script.worker = worker_of(VL_CURRENT_RELEASE, {fake::request(31, {}, {Long(0)})});
  fake::FakeListener listener(script);
  ASSERT_EQ(create(listener, nullptr, "sales", "scott", "tiger"), 0);
  const auto logins = listener.logins();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].database, "sales");
  EXPECT_EQ(logins[1].database, "sales");
  EXPECT_EQ(logins[1].user, "scott");
  EXPECT_EQ(listener.password(), "tiger");

  ASSERT_NE(connection, nullptr);
  EXPECT_STREQ(connection->user, "scott");
  EXPECT_STREQ(connection->server, "127.0.0.1");
  EXPECT_STREQ(connection->instance, listener.service().c_str());
  EXPECT_EQ(connection->server_pid, 4242);
  EXPECT_EQ(connection->pool_size, 8);
  EXPECT_EQ(connection->max_blob_size, 1 << 20);
  EXPECT_EQ(connection->release.release, VL_CURRENT_RELEASE);
  const char zeros[sizeof connection->password] = {};
  EXPECT_EQ(std::memcmp(connection->password, zeros, sizeof zeros), 0); // wiped
  EXPECT_EQ(VLS_get_connection_by_chanl(connection->channel), connection);

  // The connection works, and its free tells the worker.
  fake::FakeWorker *worker = listener.worker();
  ASSERT_NE(worker, nullptr);
  ASSERT_EQ(VLS_connection_ok(connection), 0);
  VL_ERROR_CODE status = VLS_srvr_command(connection->channel, 31);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(CH_read_long(connection->channel, &status), 0);
  VLS_connection_return(connection, status, 1);
  VL_connection_free(connection);
  connection = nullptr;
  ASSERT_TRUE(worker->wait_until_done());
  EXPECT_EQ(worker->count(218), 1);
  EXPECT_EQ(worker->count(31), 1);
  EXPECT_EQ(worker->count(23), 1);
  EXPECT_TRUE(worker->failures().empty()) << worker->failures()[0];
}

TEST_F(Create, NamesFromTheEnvironment)
{
  ListenerScript script;
  script.worker = worker_of(VL_CURRENT_RELEASE);
  fake::FakeListener listener(script);
  EnvSetting service("VLMINSTANCE", listener.service().c_str());
  EnvSetting host("VLMSERVER", "127.0.0.1");
  EnvSetting user_name("VLMUSER", "anna");
  EnvSetting secret("VLMPASSWORD", "s3cret");
  EnvSetting database_name("VLMDATABASE", "geo");
  ASSERT_EQ(VLS_connection_create_in(folder.path.c_str(), nullptr, "", nullptr, "", nullptr, &error,
                                     &connection),
            0);
  EXPECT_TRUE(listener.wait_until_done());
  const auto logins = listener.logins();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].user, "anna");
  EXPECT_EQ(logins[1].database, "geo");
  EXPECT_EQ(listener.password(), "s3cret");
  EXPECT_STREQ(connection->instance, listener.service().c_str());
}

TEST_F(Create, CharacterSetFromTheInstanceStringBeforeTheEnvironment)
{
  EnvSetting nls("NLS_LANG", "GERMAN_GERMANY.WE8ISO8859P1");
  struct Case {
    const char *variable; // named by the listener
    const char *options;  // of the instance string
    const char *language;
    const char *expected;
  };
  const Case cases[] = {
      {"NLS_LANG", ";NLS_LANG=AMERICAN_AMERICA.UTF8", nullptr, "db;AMERICAN_AMERICA.UTF8"},
      {"NLS_LANG", ";NLS_LANG=AMERICAN_AMERICA.UTF8", "fr", "db;AMERICAN_AMERICA.UTF8;fr"},
      {"nls_lang", ";nls_lang=A;NLS_LANG=B", nullptr, "db;B"},
      {"NLS_LANG", "", nullptr, "db;GERMAN_GERMANY.WE8ISO8859P1"},
      {"NLS_LANG^1 word", "", "fr", "db;GERMAN_GERMANY.WE8ISO8859P1;fr"},
      {"HOME", "", nullptr, "db"},          // not a DBMS setting: never read
      {"HOME", ";HOME=x", nullptr, "db;x"}, // the program's own option
      {"", ";X=1", "fr", "db;;fr"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.variable + std::string(test.options));
    EnvSetting lang("VLM_LANG", test.language);
    ListenerScript script;
    script.first.message1 = test.variable;
    script.worker = worker_of(VL_CURRENT_RELEASE);
    fake::FakeListener listener(script);
    const std::string instance_text = "vlm:127.0.0.1:" + listener.service() + "/db" + test.options;
    ASSERT_EQ(create(listener, instance_text.c_str()), 0);
    const auto logins = listener.logins();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].database, "db");
    EXPECT_EQ(logins[1].database, test.expected);
    VL_connection_free(connection);
    connection = nullptr;
  }
}

TEST_F(Create, OldListenerGetsASecondLoginAsAnOldClient)
{
  ListenerScript script;
  script.refuse_first = true;
  script.worker = worker_of(30005, {}, true);
  fake::FakeListener listener(script);
  ASSERT_EQ(create(listener), 0);
  const auto logins = listener.logins();
  ASSERT_EQ(logins.size(), 3u);
  EXPECT_EQ(logins[0].release, 89003);
  EXPECT_EQ(logins[1].release, 3020);
  EXPECT_EQ(logins[2].release, 3020);
  EXPECT_EQ(CH_check_vlm30_protocol(connection->channel), 1);
  EXPECT_EQ(connection->pool_size, 0);
  ASSERT_NE(listener.worker(), nullptr);
  EXPECT_EQ(listener.worker()->steps_left(), 0);
}

TEST_F(Create, ClientReleaseOnlyToWorkersThatTakeIt)
{
  for (int32_t release : {81199, 81200}) {
    ListenerScript script;
    script.worker = worker_of(release);
    fake::FakeListener listener(script);
    ASSERT_EQ(create(listener), 0) << release;
    fake::FakeWorker *worker = listener.worker();
    VL_connection_free(connection);
    connection = nullptr;
    ASSERT_TRUE(worker->wait_until_done());
    EXPECT_EQ(worker->count(218), release > 81199 ? 1 : 0) << release;
    EXPECT_TRUE(worker->failures().empty()) << worker->failures()[0];
  }
}

TEST_F(Create, WorkerLinkOfEveryMode)
{
  struct Case {
    int32_t mode;
    int32_t xdr;
  };
  for (const Case test : {Case{VLS_HUB_MODE_SAME_SOCKET, 0}, Case{VLS_HUB_MODE_SAME_SOCKET, 1},
                          Case{VLS_HUB_MODE_UNIX_SOCKET, 0}, Case{VLS_HUB_MODE_TCP, 1}}) {
    SCOPED_TRACE(test.mode * 10 + test.xdr);
    ListenerScript script;
    script.second.mode = test.mode;
    script.second.xdr = test.xdr;
    script.worker = worker_of(VL_CURRENT_RELEASE);
    fake::FakeListener listener(script, folder.path.string());
    ASSERT_EQ(create(listener), 0);
    EXPECT_EQ(connection->use_xdr, test.xdr);
    EXPECT_EQ(CH_is_xdr_type(connection->channel), test.xdr);
    VL_connection_free(connection);
    connection = nullptr;
    ASSERT_NE(listener.worker(), nullptr);
    ASSERT_TRUE(listener.worker()->wait_until_done());
    EXPECT_EQ(listener.worker()->count(23), 1);
  }
}

TEST_F(Create, ATcpWorkerGetsTheAnswersKeyFirstAndTheErrorRecordKeepsNoKey)
{
  ListenerScript script;
  script.second.mode = VLS_HUB_MODE_TCP;
  script.second.message2 = std::string(VLS_WORKER_KEY_SIZE, 'a');
  script.worker = worker_of(VL_CURRENT_RELEASE);
  fake::FakeListener listener(script);
  ASSERT_EQ(create(listener), 0); // the fake fails the exchange when the key is not first
  EXPECT_STREQ(error.err_msg2, "");
  VL_connection_free(connection);
  connection = nullptr;
  ASSERT_NE(listener.worker(), nullptr);
  ASSERT_TRUE(listener.worker()->wait_until_done());
  EXPECT_TRUE(listener.worker()->failures().empty());
}

TEST_F(Create, SharedMemoryModeFailsAndClosesTheListenerSocket)
{
  ListenerScript script;
  script.second.mode = VLS_HUB_MODE_SHARED_MEM;
  fake::FakeListener listener(script);
  testing::internal::CaptureStderr();
  EXPECT_EQ(create(listener), -10);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error Reading Release Info -1"),
            std::string::npos);
  EXPECT_EQ(connection, nullptr);
  EXPECT_EQ(error.vlm_error, -10);
  EXPECT_TRUE(listener.kept_socket_closed());
}

TEST_F(Create, ListenerRefusals)
{
  {
    ListenerScript script;
    script.second.status = -51;
    script.second.error = -51;
    script.second.ext_error = 1017;
    script.second.message1 = "ORA-01017: invalid username/password";
    script.second.message2 = "logon denied";
    fake::FakeListener listener(script);
    EXPECT_EQ(create(listener, nullptr, "", "scott", "wrong"), -51);
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(error.vlm_error, -51);
    EXPECT_EQ(error.ext_error, 1017);
    EXPECT_STREQ(error.err_msg1, "ORA-01017: invalid username/password");
    EXPECT_STREQ(error.err_msg2, "logon denied");
  }
  {
    ListenerScript script;
    script.first.status = -7;
    fake::FakeListener listener(script);
    EXPECT_EQ(create(listener), -7);
    EXPECT_EQ(error.vlm_error, -7);
  }
  // A positive status is no worker link either; nor is a mode the client
  // does not know.
  for (const auto &[status, mode, expected] :
       {std::tuple{3, VLS_HUB_MODE_SAME_SOCKET, 3}, std::tuple{0, 7, -10}}) {
    ListenerScript script;
    script.second.status = status;
    script.second.mode = mode;
    fake::FakeListener listener(script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(create(listener), expected) << mode;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(error.vlm_error, expected);
  }
  // A suffix 5 refuses an empty user, or one that begins with a backslash.
  for (const char *name : {"", "\\dom"}) {
    ListenerScript script;
    script.first.message1 = "NLS_LANG^5 anonymous";
    fake::FakeListener listener(script);
    EXPECT_EQ(create(listener, nullptr, "", name), -9) << name;
  }
  {
    ListenerScript script;
    script.first.message1 = "NLS_LANG^5 anonymous";
    script.worker = worker_of(VL_CURRENT_RELEASE);
    fake::FakeListener listener(script);
    EXPECT_EQ(create(listener, nullptr, "", "scott"), 0);
  }
}

TEST_F(Create, WorkerEndsDuringStartUp)
{
  struct Case {
    fake::Script worker;
    const char *message;
  };
  fake::Script after_release = fake::startup(fake::release_of(VL_CURRENT_RELEASE));
  after_release.resize(1);
  after_release.push_back(fake::request(fake::kNoCode, {}, {}, fake::End::Close));
  fake::Script after_blob = after_release;
  after_blob[1] = fake::request(fake::kNoCode, {}, {Long(4096)});
  after_blob.push_back(fake::request(fake::kNoCode, {}, {}, fake::End::Close));
  const Case cases[] = {
      {{fake::request(fake::kNoCode, {}, {}, fake::End::Close)}, "Error Reading Release Info"},
      {after_release, "Error Reading max_blob_size"},
      {after_blob, "Error Reading pool_size"},
  };
  for (const Case &test : cases) {
    ListenerScript script;
    script.worker = test.worker;
    fake::FakeListener listener(script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(create(listener), -10) << test.message;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(test.message), std::string::npos);
    EXPECT_EQ(connection, nullptr);
  }
}

TEST_F(Create, RefusedBeforeTheListener)
{
  EXPECT_EQ(VL_connection_create("127.0.0.1", "x", "", "", "", nullptr, &connection), -65);
  EXPECT_EQ(VL_connection_create("127.0.0.1", "x", "", "", "", &error, nullptr), -65);
  EXPECT_EQ(error.vlm_error, -65);
  error.ext_error = 77;
  EXPECT_EQ(VL_connection_create("127.0.0.1", "x", "", "a b", "", &error, &connection), -9);
  EXPECT_EQ(error.ext_error, 77); // untouched
  EXPECT_EQ(connection, nullptr);

  struct Case {
    const char *instance_text, *user_name, *secret;
    VL_ERROR_CODE status;
  };
  const std::string long_name(32, 'u');
  const Case cases[] = {
      {"no-such-vlm-service", "", "", -102},
      {"", "", "", -102}, // ovra_vlm: named, so no default port
      {"vlm:", "", "", -66},
      {"vlm:127.0.0.1:svc/db;a;b;c;d;e;f;g;h;i;j;k", "", "", 0}, // eleven options: ten kept
      {"x", long_name.c_str(), "", -9},
      {"x", "", long_name.c_str(), -66},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.instance_text);
    const VL_ERROR_CODE status = VL_connection_create(
        "127.0.0.1", test.instance_text, "", test.user_name, test.secret, &error, &connection);
    if (test.status != 0) {
      EXPECT_EQ(status, test.status);
    } else {
      EXPECT_EQ(status, -102); // parsed; its service is unknown
    }
    EXPECT_EQ(error.vlm_error, status);
    EXPECT_EQ(connection, nullptr);
  }
  EXPECT_EQ(VLS_any_connections(), -5);
}

TEST_F(Create, DirectConnectionWithoutAHomeFolder)
{
  EnvSetting no_home("VLMHOME", nullptr);
  EnvSetting no_kel("KELHOME", nullptr);
  EnvSetting no_lmo("LMOHOME", nullptr);
  EXPECT_EQ(
      VL_connection_create("", "vlm:oracle9i:orcl", "", "scott", "tiger", &error, &connection),
      -95);
  EXPECT_EQ(connection, nullptr);
}

TEST(HubMessage, SuffixAfterTheCaret)
{
  struct Case {
    const char *message, *name;
    int32_t number;
    const char *word;
  };
  const Case cases[] = {
      {"NLS_LANG", "NLS_LANG", 0, ""},
      {"NLS_LANG^5 anonymous", "NLS_LANG", 5, "anonymous"},
      {"^ 12   w", "", 12, "w"},
      {"X^7", "X", 7, ""},
      {"X^word", "X", 0, ""},
      {"X^99999999999 w", "X", INT32_MAX, "w"},
      {"X^1 0123456789012345678901234567890123456789", "X", 1, "0123456789012345678901234567890"},
  };
  for (const Case &test : cases) {
    std::string message = test.message;
    int32_t number = 0;
    char word[VLS_HUB_SUFFIX_WORD_SIZE] = {};
    VLS_split_hub_message(message.data(), &number, word);
    EXPECT_STREQ(message.c_str(), test.name) << test.message;
    EXPECT_EQ(number, test.number) << test.message;
    EXPECT_STREQ(word, test.word) << test.message;
  }
}

} // namespace

namespace
{

int listen_at(const std::string &path)
{
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  EXPECT_EQ(listen(descriptor, 4), 0);
  return descriptor;
}

TEST(WorkerSocket, TrustedSocketsOnlyAndRefusalsRetried)
{
  TempFolder folder;
  EnvSetting home("VLMHOME", nullptr);
  EnvSetting attempts("VLMATTEMPTS", "2");
  const std::string path = (folder.path / "s.77.comm").string();
  const int listening = listen_at(path);
  VL_ERROR error{};
  int worker = -1;
  ASSERT_EQ(VLS_connect_worker_socket(folder.path.c_str(), 77, &error, &worker), 0);
  close(worker);
  close(accept(listening, nullptr, nullptr));

  const uid_t stranger = getuid() == 0 ? 54321 : getuid() + 1;
  if (lchown(path.c_str(), stranger, static_cast<gid_t>(-1)) == 0) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(VLS_connect_worker_socket(folder.path.c_str(), 77, &error, &worker), -10);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a socket of a trusted user"),
              std::string::npos);
    EXPECT_EQ(error.vlm_error, -10);
    pollfd pending{listening, POLLIN, 0};
    EXPECT_EQ(poll(&pending, 1, 0), 0); // nobody came
    EXPECT_EQ(lchown(path.c_str(), getuid(), static_cast<gid_t>(-1)), 0);
  }

  close(listening); // the file stays: connections are refused
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(VLS_connect_worker_socket(folder.path.c_str(), 77, &error, &worker), -10);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("CLNT CAN'T CONNECT TO SRVR"),
            std::string::npos);
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 3.0);
}

} // namespace

} // namespace connection_create_test
