// Instance administration through the fake administrative listener, and
// the direct-connect answers through the stub DBMS layer library.
#include "fake_admin_listener.h"
#include "stub_dblayer/stub_dblayer.h"
#include "test_connection.h"

#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_objectlock_api.h"
#include "vlm_password.h"
#include "vlm_serverinfo_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include "vlm_build_paths.h"

namespace instance_admin_test
{

namespace
{

namespace fs = std::filesystem;
using fake::AdminSeen;
using fake::AdminSession;
using fake::ConfigForm;

constexpr const char *kServer = "127.0.0.1";

// A home folder with the stub installed as lib/libvlmdbora.so, loaded once
// for the whole program (the client's dlopen finds the same copy).
struct StubHome {
  TempFolder folder;
  stubdb::ConfigureFunction configure = nullptr;
  stubdb::SeenFunction read_seen = nullptr;

  StubHome()
  {
    fs::create_directory(folder.path / "lib");
    const fs::path library = folder.path / "lib" / "libvlmdbora.so";
    fs::copy_file(vlm_build::stub_dblayer, library);
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    if (handle == nullptr)
      std::abort();
    configure = reinterpret_cast<stubdb::ConfigureFunction>(dlsym(handle, stubdb::kConfigure));
    read_seen = reinterpret_cast<stubdb::SeenFunction>(dlsym(handle, stubdb::kSeen));
    if (configure == nullptr || read_seen == nullptr)
      std::abort();
  }
  stubdb::Seen seen() const
  {
    stubdb::Seen out;
    read_seen(&out);
    return out;
  }
};

StubHome &stub_home()
{
  static StubHome home;
  return home;
}

std::string unscrambled(const std::string &scrambled, int32_t release)
{
  std::string plain(scrambled.size() + 1, '\0');
  uint32_t stamp = 0;
  return VLS_string_unpack(scrambled.c_str(), release, plain.data(), &stamp) < 0 ? "?"
                                                                                 : plain.c_str();
}

VL_INSTANCE_STATUS listener_status()
{
  VL_INSTANCE_STATUS status{};
  status.release = {9, 1, 3, "Velmor hub", 91003, 0};
  status.connections = 4;
  status.system_mode = VL_INSTANCE_BLOCKING;
  return status;
}

AdminSession status_session(const char *asked = "NLS_LANG")
{
  return {VLS_HUB_STATUS, std::string(asked), [](XDR *stream, AdminSeen &) {
            const VL_INSTANCE_STATUS status = listener_status();
            return XDR_write_vl_instance_status_83(stream, &status) == 0;
          }};
}

VL_INSTANCE_CONFIG listener_config()
{
  VL_INSTANCE_CONFIG config{};
  int32_t value = 100;
  for (int32_t *field = &config.max_connections; field <= &config.max_time_diff; ++field)
    *field = value++;
  std::strcpy(config.home_path, "/opt/vlm");
  std::strcpy(config.log_path, "/opt/vlm/log");
  std::strcpy(config.tmp_path, "/opt/vlm/tmp");
  config.dbms_id = 1;
  config.reserved7 = 3;
  config.client_count = 2;
  config.state_caching = 1;
  config.tcp_keepalive = 1;
  config.instance_read_only = 1;
  config.default_precision = 64;
  config.state_autolocking = 1;
  return config;
}

AdminSession config_session(ConfigForm form)
{
  return {VLS_HUB_CONFIGURATION, std::string("NLS_LANG"), [form](XDR *stream, AdminSeen &) {
            return fake::write_config(stream, form, listener_config());
          }};
}

// A session that writes `text` where the handshake's name goes.
AdminSession bare_handshake(int32_t code, const char *text)
{
  return {code, std::nullopt,
          [text](XDR *stream, AdminSeen &) { return XDR_write_string(stream, text) == 0; }};
}

class InstanceAdmin : public ::testing::Test
{
protected:
  EnvSetting noip{"VLMNOIPTEST", "1"};
  EnvSetting lang{"NLS_LANG", "AMERICAN_AMERICA.AL32UTF8"};
};

TEST_F(InstanceAdmin, StatusAnswersTheHandshakeAndReadsTheOlderStatusForm)
{
  fake::FakeAdminListener listener({status_session()});
  VL_INSTANCE_STATUS status{};
  ASSERT_EQ(VL_instance_status(kServer, listener.service().c_str(), &status), 0);
  EXPECT_EQ(status.connections, 4);
  EXPECT_EQ(status.system_mode, VL_INSTANCE_BLOCKING);
  EXPECT_EQ(status.release.release, 91003);
  EXPECT_STREQ(status.release.desc, "Velmor hub");
  const std::vector<AdminSeen> seen = listener.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, -1);
  EXPECT_EQ(seen[0].release, VLS_LISTENER_CLIENT_RELEASE);
  EXPECT_EQ(seen[0].handshake_answer, "AMERICAN_AMERICA.AL32UTF8");
  EXPECT_TRUE(listener.failures().empty()) << listener.failures().front();
  EXPECT_EQ(VL_instance_status(kServer, listener.service().c_str(), nullptr), -65);
  EXPECT_EQ(VL_instance_status(nullptr, listener.service().c_str(), &status), -65);
}

TEST_F(InstanceAdmin, HandshakeAnswersOnlyCharacterSetSettings)
{
  EnvSetting password{"VLMPASSWORD", "secret"};
  EnvSetting codepage{"DB2CODEPAGE", nullptr};
  struct Case {
    const char *asked;
    const char *answered;
  };
  for (const Case test :
       {Case{"NLS_LANG", "AMERICAN_AMERICA.AL32UTF8"}, Case{"DB2CODEPAGE", "none"},
        Case{"VLMPASSWORD", "none"}, Case{"HOME", "none"}}) {
    SCOPED_TRACE(test.asked);
    fake::FakeAdminListener listener({status_session(test.asked)});
    VL_INSTANCE_STATUS status{};
    EXPECT_EQ(VL_instance_status(kServer, listener.service().c_str(), &status), 0);
    ASSERT_EQ(listener.seen().size(), 1u);
    EXPECT_EQ(listener.seen()[0].handshake_answer, test.answered);
  }
}

TEST_F(InstanceAdmin, HandshakeRefusals)
{
  struct Case {
    std::string text;
    VL_ERROR_CODE expected;
  };
  for (const Case &test : {Case{"!Hub not running!", -101}, Case{std::string(44, 'N'), -10}}) {
    fake::FakeAdminListener listener({bare_handshake(VLS_HUB_STATUS, test.text.c_str())});
    VL_INSTANCE_STATUS status{};
    EXPECT_EQ(VL_instance_status(kServer, listener.service().c_str(), &status), test.expected);
  }
}

TEST_F(InstanceAdmin, NullInstanceIsTheSettingsInstance)
{
  fake::FakeAdminListener listener({status_session()});
  EnvSetting instance{"VLMINSTANCE", listener.service().c_str()};
  VL_INSTANCE_STATUS status{};
  EXPECT_EQ(VL_instance_status(kServer, nullptr, &status), 0);
  EXPECT_EQ(listener.accepted(), 1);
}

TEST_F(InstanceAdmin, ConfigurationFallsBackThroughTheOlderForms)
{
  fake::FakeAdminListener listener(
      {config_session(ConfigForm::release_30), config_session(ConfigForm::release_30),
       config_session(ConfigForm::release_30), config_session(ConfigForm::release_30)});
  VL_INSTANCE_CONFIG config{};
  ASSERT_EQ(VL_instance_configuration(kServer, listener.service().c_str(), &config), 0);
  EXPECT_EQ(listener.accepted(), 4);
  const VL_INSTANCE_CONFIG sent = listener_config();
  EXPECT_EQ(config.max_connections, sent.max_connections);
  EXPECT_EQ(config.max_layers, sent.max_layers);
  EXPECT_EQ(config.max_time_diff, sent.max_time_diff);
  EXPECT_STREQ(config.tmp_path, "/opt/vlm/tmp");
  EXPECT_EQ(config.client_count, 2);
  EXPECT_EQ(config.max_registrations, 0);
  EXPECT_EQ(config.state_caching, 0);
  EXPECT_EQ(config.instance_read_only, 0);
  EXPECT_EQ(config.default_precision, 32);
  // Fields the 3.0 form lacks hold nothing of the attempts that failed.
  EXPECT_EQ(config.reserved3, 0);
  EXPECT_EQ(config.reserved5, 0);
  EXPECT_EQ(config.tcp_keepalive, 0);
  EXPECT_EQ(config.state_autolocking, 0);
  EXPECT_TRUE(listener.failures().empty()) << listener.failures().front();
}

TEST_F(InstanceAdmin, ConfigurationInTheCurrentFormTakesOneSocket)
{
  fake::FakeAdminListener listener({config_session(ConfigForm::current)});
  VL_INSTANCE_CONFIG config{};
  ASSERT_EQ(VL_instance_configuration(kServer, listener.service().c_str(), &config), 0);
  EXPECT_EQ(listener.accepted(), 1);
  EXPECT_EQ(config.default_precision, 64);
  EXPECT_EQ(config.state_autolocking, 1);
  EXPECT_EQ(config.reserved7, 3);
}

TEST_F(InstanceAdmin, ConfigurationStopsAtAFailureOtherThanAnotherForm)
{
  fake::FakeAdminListener listener({bare_handshake(VLS_HUB_CONFIGURATION, "!Hub not running!")});
  VL_INSTANCE_CONFIG config{};
  EXPECT_EQ(VL_instance_configuration(kServer, listener.service().c_str(), &config), -101);
  EXPECT_EQ(listener.accepted(), 1);
  EXPECT_EQ(VL_instance_configuration(nullptr, listener.service().c_str(), &config), -65);
}

TEST_F(InstanceAdmin, ServerConfigurationSendsTheClientRelease)
{
  VL_SERVERINFO sent{};
  VLS_initialize_serverinfo(&sent);
  sent.Max_connections = 48;
  std::strcpy(sent.tmp_path, "/srv/tmp");
  sent.LargeIdBlock = 400;
  fake::FakeAdminListener listener(
      {{VLS_HUB_SERVER_CONFIG, std::string("NLS_LANG"), [sent](XDR *stream, AdminSeen &seen) {
          return fake::read_long(stream, seen) &&
                 XDR_write_serverConfig(stream, VLS_LISTENER_CLIENT_RELEASE, &sent) == 0;
        }}});
  VL_SERVERINFO info{};
  ASSERT_EQ(VL_instance_serverconfig_get_info(kServer, listener.service().c_str(), &info), 0);
  EXPECT_EQ(info.Max_connections, 48);
  EXPECT_EQ(info.LargeIdBlock, 400);
  EXPECT_STREQ(info.tmp_path, "/srv/tmp");
  ASSERT_EQ(listener.seen().size(), 1u);
  EXPECT_EQ(listener.seen()[0].longs, std::vector<int32_t>{VLS_LISTENER_CLIENT_RELEASE});
}

// A list session: the count, then `sent` records written one by one.
template <typename T>
AdminSession list_session(int32_t code, bool handshake, int32_t count, std::vector<T> records,
                          int (*write)(XDR *, const T *))
{
  return {code, handshake ? std::optional<std::string>("NLS_LANG") : std::nullopt,
          [count, records, write](XDR *stream, AdminSeen &) {
            if (!fake::write_long(stream, count))
              return false;
            for (const T &record : records)
              if (write(stream, &record) != 0)
                return false;
            return true;
          }};
}

TEST_F(InstanceAdmin, ListsOfRecords)
{
  VL_INSTANCE_USER user{};
  user.svrpid = 321;
  std::strcpy(user.username, "editor");
  VL_INSTANCE_STATS stats{7, 1, 2, 3, 4, 5, 6, 7, 8};
  const VL_INSTANCE_STATE_LOCK state_lock{9, 12, 3};
  fake::FakeAdminListener listener(
      {list_session<VL_INSTANCE_USER>(VLS_HUB_USERS, true, 2, {user, user},
                                      XDR_write_vl_instance_user),
       list_session<VL_INSTANCE_STATS>(VLS_HUB_STATISTICS, false, 1, {stats},
                                       XDR_write_vl_instance_stats),
       list_session<VL_INSTANCE_STATE_LOCK>(VLS_HUB_STATE_LOCKS, false, 1, {state_lock},
                                            XDR_write_vl_instance_state_lock)});
  const std::string kept = listener.service();
  VL_INSTANCE_USER *users = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_instance_get_users(kServer, kept.c_str(), &users, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(users[1].svrpid, 321);
  EXPECT_STREQ(users[1].username, "editor");
  VL_instance_free_users(users, count);
  VL_INSTANCE_STATS *statistics = nullptr;
  ASSERT_EQ(VL_instance_get_statistics(kServer, kept.c_str(), &statistics, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(statistics[0].fb_kbytes, 8);
  VL_instance_free_statistics(statistics, count);
  VL_INSTANCE_STATE_LOCK *locks = nullptr;
  ASSERT_EQ(VL_instance_get_state_locks(kServer, kept.c_str(), &locks, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(locks[0].state_id, 12);
  EXPECT_EQ(locks[0].lock_type, 3);
  VL_instance_free_state_locks(locks, count);
  EXPECT_TRUE(listener.failures().empty()) << listener.failures().front();
}

TEST_F(InstanceAdmin, EmptyAndNegativeCountsAndCutLists)
{
  const VL_INSTANCE_LOCK lock{5, 2, 1};
  fake::FakeAdminListener listener(
      {list_session<VL_INSTANCE_LOCK>(VLS_HUB_LOCKS, false, 0, {}, XDR_write_vl_instance_lock),
       list_session<VL_INSTANCE_LOCK>(VLS_HUB_LOCKS, false, -37, {}, XDR_write_vl_instance_lock),
       list_session<VL_INSTANCE_USER>(VLS_HUB_USERS, true, -37, {}, XDR_write_vl_instance_user),
       list_session<VL_INSTANCE_LOCK>(VLS_HUB_LOCKS, false, 3, {lock}, XDR_write_vl_instance_lock),
       list_session<VL_INSTANCE_LOCK>(VLS_HUB_LOCKS, false, INT32_MAX, {lock},
                                      XDR_write_vl_instance_lock)});
  const std::string service = listener.service();
  VL_INSTANCE_LOCK *locks = reinterpret_cast<VL_INSTANCE_LOCK *>(&listener);
  int32_t count = 9;
  EXPECT_EQ(VL_instance_get_locks(kServer, service.c_str(), &locks, &count), 0);
  EXPECT_EQ(locks, nullptr);
  EXPECT_EQ(count, 0);
  count = 9;
  EXPECT_EQ(VL_instance_get_locks(kServer, service.c_str(), &locks, &count), -37);
  EXPECT_EQ(count, 0);
  VL_INSTANCE_USER *users = nullptr;
  count = 9;
  EXPECT_EQ(VL_instance_get_users(kServer, service.c_str(), &users, &count), -37);
  EXPECT_EQ(users, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VL_instance_get_locks(kServer, service.c_str(), &locks, &count), -10);
  EXPECT_EQ(locks, nullptr);
  EXPECT_EQ(count, 0);
  // A count no answer backs takes no memory of its size.
  EXPECT_EQ(VL_instance_get_locks(kServer, service.c_str(), &locks, &count), -10);
  EXPECT_EQ(locks, nullptr);
  EXPECT_EQ(VL_instance_get_locks(nullptr, service.c_str(), &locks, &count), -65);
  EXPECT_EQ(VL_instance_get_locks(kServer, service.c_str(), nullptr, &count), -65);
}

TEST_F(InstanceAdmin, Variables)
{
  fake::FakeAdminListener listener(
      {{VLS_HUB_VARIABLES, std::string("NLS_LANG"),
        [](XDR *stream, AdminSeen &) {
          return fake::write_long(stream, 2) && fake::write_dynamic_string(stream, "TEMP=/tmp") &&
                 fake::write_dynamic_string(stream, "MAXSTREAMS=8");
        }},
       {VLS_HUB_VARIABLES, std::string("NLS_LANG"),
        [](XDR *stream, AdminSeen &) {
          return fake::write_long(stream, 2) && fake::write_dynamic_string(stream, "ONLY=1");
        }},
       {VLS_HUB_VARIABLES, std::string("NLS_LANG"), [](XDR *stream, AdminSeen &) {
          return fake::write_long(stream, 2) && fake::write_dynamic_string(stream, nullptr) &&
                 fake::write_dynamic_string(stream, "LAST=1");
        }}});
  char **variables = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_instance_get_variables(kServer, listener.service().c_str(), &variables, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(variables[0], "TEMP=/tmp");
  EXPECT_STREQ(variables[1], "MAXSTREAMS=8");
  EXPECT_EQ(variables[2], nullptr);
  VL_instance_free_variables(variables, count);
  EXPECT_EQ(VL_instance_get_variables(kServer, listener.service().c_str(), &variables, &count),
            -10);
  EXPECT_EQ(variables, nullptr);
  EXPECT_EQ(count, 0);
  // A NULL string is held as an empty one, so that the free reaches the
  // strings after it.
  ASSERT_EQ(VL_instance_get_variables(kServer, listener.service().c_str(), &variables, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(variables[0], "");
  EXPECT_STREQ(variables[1], "LAST=1");
  VL_instance_free_variables(variables, count);

  // A null entry before the count ends the free there.
  auto **list = static_cast<char **>(std::calloc(4, sizeof(char *)));
  list[0] = strdup("A=1");
  list[2] = reinterpret_cast<char *>(&listener); // never reached
  VL_instance_free_variables(list, 3);
}

TEST_F(InstanceAdmin, ObjectLocksComeInOneBlock)
{
  std::vector<VL_OBJECTLOCKINFO> sent(2);
  for (int32_t i = 0; i < 2; ++i) {
    VLS_initialize_objectlockinfo(&sent[i]);
    sent[i].object_id = 10 + i;
    sent[i].pid = 600;
    std::strcpy(sent[i].owner, "gis");
  }
  auto session = [sent](int32_t announced, int32_t listed) -> AdminSession {
    return {VLS_HUB_OBJECT_LOCKS, std::nullopt, [=](XDR *stream, AdminSeen &) {
              return fake::write_long(stream, announced) &&
                     XDR_write_object_lock_list(stream, listed, sent.data()) == 0;
            }};
  };
  fake::FakeAdminListener listener({session(2, 2), session(3, 2)});
  VL_OBJECTLOCKINFO **locks = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_instance_get_objectlocks(kServer, listener.service().c_str(), &locks, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(locks[1]->object_id, 11);
  EXPECT_STREQ(locks[1]->owner, "gis");
  EXPECT_EQ(VLS_objectlock_info_ok(locks[0]), 0);
  VL_objectlock_free_list(count, locks);
  // A list shorter than announced is refused.
  EXPECT_EQ(VL_instance_get_objectlocks(kServer, listener.service().c_str(), &locks, &count), -10);
  EXPECT_EQ(locks, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(InstanceAdmin, ControlSendsTheScrambledPassword)
{
  auto control = [](int32_t code) -> AdminSession {
    return {code, std::nullopt, [code](XDR *stream, AdminSeen &seen) {
              return fake::read_dynamic_string(stream, seen) &&
                     (code != VLS_HUB_CONTROL_4 || fake::read_long(stream, seen)) &&
                     fake::write_long(stream, code == VLS_HUB_CONTROL_4 ? -17 : 0);
            }};
  };
  fake::FakeAdminListener listener(
      {status_session(), control(VLS_HUB_CONTROL_3), status_session(), control(VLS_HUB_CONTROL_4)});
  const std::string service = listener.service();
  EXPECT_EQ(VL_instance_control(kServer, service.c_str(), "manager", 3, 0), 0);
  EXPECT_EQ(VL_instance_control(kServer, service.c_str(), "manager", 4, 4711), -17);
  const std::vector<AdminSeen> seen = listener.seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].code, VLS_HUB_CONTROL_3);
  ASSERT_EQ(seen[1].strings.size(), 1u);
  EXPECT_NE(seen[1].strings[0], "manager");
  EXPECT_EQ(unscrambled(seen[1].strings[0], 91003), "manager");
  EXPECT_EQ(seen[3].longs, std::vector<int32_t>{4711});
  EXPECT_TRUE(listener.failures().empty()) << listener.failures().front();
}

TEST_F(InstanceAdmin, ControlRefusesBadOptionsAfterTheStatus)
{
  struct Case {
    int32_t option, pid;
  };
  for (const Case test : {Case{4, -1}, Case{4, 0}, Case{0, 5}, Case{7, 5}}) {
    fake::FakeAdminListener listener({status_session()});
    EXPECT_EQ(VL_instance_control(kServer, listener.service().c_str(), "pw", test.option, test.pid),
              -66);
    EXPECT_EQ(listener.accepted(), 1);
  }
  EXPECT_EQ(VL_instance_control(kServer, "x", nullptr, 3, 0), -65);
  EXPECT_EQ(VL_instance_control(nullptr, "x", "pw", 3, 0), -65);
}

TEST_F(InstanceAdmin, StartNeedsAPasswordAndAService)
{
  TempFolder home;
  EXPECT_EQ(VL_instance_start(home.path.c_str(), nullptr), -65);
  EXPECT_EQ(VL_instance_start(home.path.c_str(), "pw"), -1);
}

class DirectInstance : public InstanceAdmin
{
protected:
  StubHome &home = stub_home();
  EnvSetting vlmhome{"VLMHOME", home.folder.path.c_str()};
  EnvSetting tmp{"VLMTMP", "/var/tmp/vlmtest"};
};

TEST_F(DirectInstance, StatusComesFromTheDbmsLayerWithoutASocket)
{
  home.configure({});
  VL_INSTANCE_STATUS status{};
  ASSERT_EQ(VL_instance_status(nullptr, "vlm:oracle9i:orcl", &status), 0);
  EXPECT_EQ(status.connections, 1);
  EXPECT_EQ(status.system_mode, VL_INSTANCE_ACCEPTING);
  EXPECT_EQ(status.release.major, 9);
  EXPECT_EQ(status.release.release, 91003);
  EXPECT_STREQ(status.release.desc, "stub layer 9.1");
  EXPECT_EQ(home.seen().release_calls, 1);
  // No library for this DBMS in the home folder.
  EXPECT_EQ(VL_instance_status(nullptr, "vlm:informix:db", &status), -324);
}

TEST_F(DirectInstance, PauseAndResumeReturnTheLayersResult)
{
  stubdb::Plan plan;
  plan.set_status_result = 5;
  home.configure(plan);
  EXPECT_EQ(VL_instance_control("host", "vlm:oracle9i:orcl", "manager", 2, 0), 5);
  const stubdb::Seen seen = home.seen();
  EXPECT_EQ(seen.status_calls, 1);
  EXPECT_EQ(seen.option, 2);
  EXPECT_EQ(unscrambled(seen.scrambled_password, 91003), "manager");
}

TEST_F(DirectInstance, ConfigurationIsAnsweredLocally)
{
  VL_INSTANCE_CONFIG config{};
  ASSERT_EQ(VL_instance_configuration("host", "vlm:oracle9i:orcl", &config), 0);
  EXPECT_EQ(config.max_connections, -1);
  EXPECT_EQ(config.max_time_diff, -1);
  EXPECT_EQ(config.reserved3, 0);
  EXPECT_EQ(config.max_mem_dissolve, 0);
  EXPECT_EQ(config.client_count, -1);
  EXPECT_EQ(config.default_precision, 0);
  EXPECT_EQ(config.dbms_id, 1);
  EXPECT_EQ(config.home_path, home.folder.path.string());
  EXPECT_STREQ(config.tmp_path, "/var/tmp/vlmtest");
  VL_SERVERINFO info{};
  ASSERT_EQ(VL_instance_serverconfig_get_info("host", "vlm:db2:sample", &info), 0);
  EXPECT_EQ(info.dbms_id, 8);
  EXPECT_EQ(info.Max_connections, -1);
  EXPECT_STREQ(info.tmp_path, "/var/tmp/vlmtest");
}

TEST_F(DirectInstance, ALibraryOthersCouldReplaceIsNotLoaded)
{
  TempFolder other;
  fs::create_directory(other.path / "lib");
  fs::copy_file(vlm_build::stub_dblayer, other.path / "lib" / "libvlmdbora_10g.so");
  chmod((other.path / "lib").c_str(), 0777);
  EnvSetting elsewhere{"VLMHOME", other.path.c_str()};
  VL_INSTANCE_STATUS status{};
  EXPECT_EQ(VL_instance_status(nullptr, "vlm:oracle10g:orcl", &status), -324);
}

} // namespace

} // namespace instance_admin_test
