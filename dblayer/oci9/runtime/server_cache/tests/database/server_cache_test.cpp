// The server cache of a connection on the live cluster: answers by code,
// the throttled process row, cached times of last change, the default
// state, the lock file and the lock between processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "runtime/server_cache/server_record.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbversions.h"
#include "vlm_smserver.h"
#include "vlm_temp_folder.h"

namespace vlmdb::test::server_cache_test
{
namespace
{

// An instance of the test login with its server cache.
struct Worker {
  ~Worker()
  {
    SM_server_close(server);
    DB_instance_close(instance);
  }
  VL_ERROR_CODE open(int32_t refresh_interval, const VL_SERVERINFO *config = nullptr,
                     int32_t direct = 0, const std::string &service = "dbcache")
  {
    if (VL_ERROR_CODE status = DB_instance_open(
            nullptr, "vlm", test_user(), test_password().c_str(), &init, 0, &instance, nullptr);
        status != 0) {
      return status;
    }
    instance->server_info = config;
    return SM_server_open(instance, service.c_str(), 0, direct, 0, refresh_interval, 0, &server,
                          nullptr);
  }
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
  SM_SERVER *server = nullptr;
};

class ServerCache : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    Connection admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
    db_execute_ddlsql(admin.instance, "DROP TABLE lineages_modified", 0, DB_EXEC_RESET);
    const DB_SYSTAB_CONFIG config{};
    ASSERT_EQ(DBS_lineages_modified_create(admin.instance, &config), 0) << admin->error.err_msg1;
    db_execute_ddlsql(admin.instance, "DROP SEQUENCE state_id_generator_nc", 0, DB_EXEC_RESET);
    db_execute_ddlsql(admin.instance,
                      "CREATE SEQUENCE state_id_generator_nc START WITH 1 INCREMENT BY 1 NOCACHE",
                      0, DB_EXEC_RESET);
    db_execute_ddlsql(admin.instance, "GRANT SELECT ON state_id_generator_nc TO PUBLIC", 0,
                      DB_EXEC_COMMIT);
    superuser("DROP TABLE IF EXISTS vlm.versions; CREATE TABLE vlm.versions (name varchar(64) "
              "NOT NULL, owner varchar(32) NOT NULL, version_id integer NOT NULL, status "
              "integer NOT NULL, state_id integer NOT NULL, description varchar(65), "
              "parent_name varchar(64), parent_owner varchar(32), parent_version_id integer, "
              "creation_time timestamp(0) NOT NULL); GRANT SELECT ON vlm.versions TO PUBLIC; "
              "INSERT INTO vlm.versions VALUES ('DEFAULT', 'VLM', 1, 1, 5, NULL, NULL, NULL, "
              "NULL, now())");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.lineages_modified; UPDATE vlm.versions SET state_id = 5");
  }
  static std::string process_rcount(int32_t vlm_id)
  {
    return superuser("SELECT rcount FROM vlm.process_information WHERE vlm_id = " +
                     std::to_string(vlm_id));
  }
};

TEST_F(ServerCache, InfoCodes)
{
  for (int32_t code : {25, 26, 27, 29})
    EXPECT_EQ(SM_shared_info(nullptr, static_cast<SM_INFO_CODE>(code)), 2u) << code;
  Worker w;
  ASSERT_EQ(w.open(10), 0) << w.instance->error.err_msg1;
  for (int32_t code : {0, 11, 30, 1000})
    EXPECT_EQ(SM_shared_info(w.server, static_cast<SM_INFO_CODE>(code)), 0u) << code;
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_CONNECTION_ID),
            static_cast<uint32_t>(w.instance->connection_id));
  EXPECT_GE(w.instance->connection_id, 0);
  const uint32_t state = SM_shared_info(w.server, SM_INFO_NEXT_STATE_ID);
  EXPECT_NE(state, 0xffffffffu);
  EXPECT_EQ(superuser("SELECT last_value FROM vlm.state_id_generator_nc"), std::to_string(state));
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_NEXT_STATE_ID), state + 1);
  // A sequence that does not exist answers all bits set; a count of a
  // missing table 0.
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_NEXT_LOCATOR_ID), 0xffffffffu);
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_LAYER_LOCK_COUNT), 0u);
  ASSERT_EQ(SM_pinfo_add(w.server, w.server->vlm_id, "sys", "node", 0, 0), 0)
      << w.instance->error.err_msg2;
  EXPECT_EQ(std::to_string(SM_shared_info(w.server, SM_INFO_PROCESS_COUNT)),
            superuser("SELECT count(*) FROM vlm.process_information"));
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 5u);
  EXPECT_EQ(SM_local_server_open(), -83);
}

TEST_F(ServerCache, ProcessRowIsWrittenOncePerInterval)
{
  struct Case {
    int32_t interval;
    const char *after_update;
    const char *after_close;
  };
  for (const Case &c : {Case{0, "9", "9"}, Case{300, "0", "9"}, Case{-1, "0", "0"}}) {
    VL_SERVERINFO config{};
    config.Procstats = c.interval;
    Worker w;
    ASSERT_EQ(w.open(10, &config), 0) << w.instance->error.err_msg1;
    const int32_t id = w.server->vlm_id;
    ASSERT_EQ(SM_pinfo_add(w.server, id, "sys", "node", 0, 0), 0);
    pinfo_record_t *row = SM_pinfo_find(w.server, id);
    ASSERT_NE(row, nullptr);
    row->rcount = 9;
    EXPECT_EQ(SM_pinfo_update(w.server, row), 0);
    EXPECT_EQ(process_rcount(id), c.after_update) << c.interval;
    SM_server_close(w.server);
    w.server = nullptr;
    EXPECT_EQ(process_rcount(id), c.after_close) << c.interval;
  }
}

TEST_F(ServerCache, RefreshIntervalMinusOneNeverReads)
{
  Worker w;
  ASSERT_EQ(w.open(-1), 0);
  EXPECT_EQ(SM_layer_get_time_last_modified(w.server), static_cast<time_t>(-1));
  const std::string before =
      superuser("SELECT time_last_modified FROM vlm.vlm_tables_modified WHERE table_name = "
                "'LAYERS'");
  ASSERT_EQ(SM_layer_touch(w.server, 1), 0) << w.instance->error.err_msg1;
  EXPECT_NE(superuser("SELECT time_last_modified FROM vlm.vlm_tables_modified WHERE table_name "
                      "= 'LAYERS'"),
            before);
  EXPECT_EQ(SM_layer_get_time_last_modified(w.server), static_cast<time_t>(-1));
  EXPECT_EQ(SM_registration_time_last_modified(w.server, 0), static_cast<time_t>(-1));
}

TEST_F(ServerCache, OwnTouchIsReadAtOnceOthersOnlyAfterTheInterval)
{
  Worker w;
  ASSERT_EQ(w.open(10), 0);
  const time_t first = SM_layer_get_time_last_modified(w.server);
  EXPECT_GT(first, 0);
  // Another connection's change waits for the interval.
  superuser("UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified + "
            "interval '1 hour' WHERE table_name = 'LAYERS'");
  EXPECT_EQ(SM_layer_get_time_last_modified(w.server), first);
  ASSERT_EQ(SM_layer_touch(w.server, 1), 0);
  int32_t times[DB_TLM_COUNT] = {};
  ASSERT_EQ(DBS_table_time_last_modified_get(w.instance, times), 0);
  EXPECT_EQ(SM_layer_get_time_last_modified(w.server), times[DB_TLM_LAYERS]);
  EXPECT_EQ(times[DB_TLM_LAYERS], first + 3601);
}

TEST_F(ServerCache, RegistrationChangeEmptiesTheCache)
{
  // A change long past: records read after it are kept.
  superuser("UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified - "
            "interval '1 hour' WHERE table_name = 'TABLE_REGISTRY'");
  Worker w;
  ASSERT_EQ(w.open(0), 0);
  const time_t first = SM_registration_time_last_modified(w.server, 0);
  w.server->registrations.push_back(SmCachedRegistration{VL_REGINFO{}, 0, 0, 0});
  EXPECT_EQ(SM_registration_time_last_modified(w.server, 0), first);
  EXPECT_EQ(w.server->registrations.size(), 1u);
  superuser("UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified + "
            "interval '1 hour' WHERE table_name = 'TABLE_REGISTRY'");
  EXPECT_EQ(SM_registration_time_last_modified(w.server, 0), first + 3600);
  EXPECT_TRUE(w.server->registrations.empty());
}

TEST_F(ServerCache, NoFlaggingAnswersNowAndWritesNothing)
{
  Worker w;
  ASSERT_EQ(w.open(10), 0);
  setenv("VLMNOFLAGGING", "1", 1);
  const time_t now = std::time(nullptr);
  EXPECT_GE(SM_xml_get_time_last_modified(w.server), now);
  EXPECT_EQ(SM_default_state_id_set(w.server, 42), 0);
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 5u);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.lineages_modified"), "0");
  unsetenv("VLMNOFLAGGING");
}

TEST_F(ServerCache, DefaultStateFollowsTheLineageTimes)
{
  Worker w;
  ASSERT_EQ(w.open(10), 0);
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 5u);
  // Moved without a lineage stamp: the cache stands.
  superuser("UPDATE vlm.versions SET state_id = 6");
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 5u);
  // This connection's move is cached with its stamp; another move may yet
  // share its second, so the stored state answers while the time is the
  // stamp's.
  ASSERT_EQ(SM_default_state_id_set(w.server, 7), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(w.server->default_state, 7);
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 6u);
  time_t all = 0;
  ASSERT_EQ(SM_lineage_get_last_modified(w.server, -1, &all), 0);
  EXPECT_GT(all, 0);
  db_transaction_commit(w.instance);
  // Another connection's later stamp is read once the second has passed.
  superuser("UPDATE vlm.lineages_modified SET time_last_modified = time_last_modified + "
            "interval '1 hour'");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 6u);
  time_t lineage = 0;
  ASSERT_EQ(SM_lineage_get_last_modified(w.server, 3, &lineage), 0);
  EXPECT_EQ(lineage, 0);
  ASSERT_EQ(SM_lineage_get_last_modified(w.server, -1, &lineage), 0);
  EXPECT_EQ(lineage, all + 3600);
}

// Another connection's move is read at once: one stamped in the second of
// this connection's own move, and one stamped in the second of the read
// that cached the state.
TEST_F(ServerCache, ADefaultStateMovedByAnotherConnectionIsReadAtOnce)
{
  Worker w;
  ASSERT_EQ(w.open(10), 0);
  ASSERT_EQ(SM_default_state_id_set(w.server, 7), 0) << w.instance->error.err_msg1;
  db_transaction_commit(w.instance);
  superuser("UPDATE vlm.versions SET state_id = 6");
  EXPECT_EQ(SM_shared_info(w.server, SM_INFO_DEFAULT_STATE_ID), 6u);
  db_transaction_commit(w.instance);

  // A state cached an hour after its stamp; then a move stamped now.
  superuser("UPDATE vlm.lineages_modified SET time_last_modified = time_last_modified - "
            "interval '1 hour'; UPDATE vlm.versions SET state_id = 8");
  Worker other;
  ASSERT_EQ(other.open(10), 0);
  EXPECT_EQ(SM_shared_info(other.server, SM_INFO_DEFAULT_STATE_ID), 8u);
  db_transaction_commit(other.instance);
  superuser("UPDATE vlm.lineages_modified SET time_last_modified = time_last_modified + "
            "interval '1 hour'; UPDATE vlm.versions SET state_id = 9");
  EXPECT_EQ(SM_shared_info(other.server, SM_INFO_DEFAULT_STATE_ID), 9u);
}

// A lineage time read now sees another connection's stamp of the second
// in which the cached read was made; the once-a-second read does not.
TEST_F(ServerCache, AFreshLineageReadSeesAStampOfTheSameSecond)
{
  Worker w;
  ASSERT_EQ(w.open(10), 0);
  ASSERT_EQ(SM_default_state_id_set(w.server, 7), 0) << w.instance->error.err_msg1;
  db_transaction_commit(w.instance);
  time_t cached = 0, again = 0, fresh = 0;
  const time_t second = std::time(nullptr);
  ASSERT_EQ(SM_lineage_get_last_modified(w.server, -1, &cached), 0);
  ASSERT_GT(cached, 0);
  superuser("UPDATE vlm.lineages_modified SET time_last_modified = time_last_modified + "
            "interval '1 hour'");
  ASSERT_EQ(SM_lineage_get_last_modified(w.server, -1, &again), 0);
  if (std::time(nullptr) == second) // both reads in one second
    EXPECT_EQ(again, cached);
  ASSERT_EQ(SM_lineage_read_last_modified(w.server, -1, &fresh), 0);
  EXPECT_EQ(fresh, cached + 3600);
}

TEST_F(ServerCache, VersionReadsByNameAndId)
{
  Connection c;
  ASSERT_EQ(c.open(test_user(), test_password()), 0);
  VL_VERSIONINFO version{};
  ASSERT_EQ(DB_version_get_by_name(c.instance, "vlm", "DEFAULT", &version), 0) << c->error.err_msg1;
  EXPECT_STREQ(version.tag, "VeR");
  EXPECT_STREQ(version.owner, "VLM");
  EXPECT_EQ(version.state_id, 5);
  EXPECT_STREQ(version.description, "");
  EXPECT_EQ(version.parent_version_id, 0);
  EXPECT_LE(std::abs(static_cast<long long>(version.creation_time) - std::time(nullptr)), 86400);
  EXPECT_EQ(DB_version_get_by_name(c.instance, "VLM", "default", &version), -126);
  ASSERT_EQ(DB_version_get_by_id(c.instance, 1, &version), 0);
  EXPECT_STREQ(version.name, "DEFAULT");
  EXPECT_EQ(DB_version_get_by_id(c.instance, 2, &version), -126);
  EXPECT_EQ(DB_version_get_by_id(c.instance, 0, &version), -126);
  // The reads' transaction would hold the table against the rename.
  db_transaction_commit(c.instance);
  superuser("ALTER TABLE vlm.versions RENAME TO versions_away");
  EXPECT_EQ(DB_version_get_by_id(c.instance, 1, &version), -37);
  db_transaction_rollback(c.instance);
  superuser("ALTER TABLE vlm.versions_away RENAME TO versions");
  EXPECT_EQ(DB_version_get_by_id(c.instance, 1, &version), 0) << c->error.err_msg1;
}

// The account's run folder under a TMPDIR of the test's own.
struct RunFolder {
  VlmTempFolder tmpdir{"dbcache"};
  ScopedEnv setting{"TMPDIR", tmpdir.path().c_str()};
  const std::string path = tmpdir.file("vlm-" + std::to_string(geteuid()));
  std::string lock_file(const std::string &service) const
  {
    return path + "/VLM_9.1_" + service + "_hub_shared_semaphore";
  }
};

mode_t mode_of(const std::string &path)
{
  struct stat info {
  };
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(ServerCache, TheLockFileIsInTheAccountsRunFolderAndDirectConnectionsHaveNone)
{
  const RunFolder run;
  const std::string service = "dbcache_run_" + std::to_string(getpid());
  {
    Worker w;
    ASSERT_EQ(w.open(10, nullptr, 0, service), 0) << w.instance->error.err_msg1;
    EXPECT_EQ(w.server->lock_file, run.lock_file(service));
    EXPECT_EQ(mode_of(run.path), 0700u);
    EXPECT_EQ(mode_of(run.lock_file(service)), 0600u);
  }
  unlink(run.lock_file(service).c_str());
  Worker direct;
  ASSERT_EQ(direct.open(10, nullptr, 1, service), 0);
  EXPECT_EQ(direct.server->lock_fd, -1);
  EXPECT_EQ(SM_shared_mutex_lock(direct.server), 0);
  EXPECT_EQ(SM_shared_mutex_unlock(direct.server), 0);
  EXPECT_EQ(mode_of(run.lock_file(service)), 0u);
}

TEST_F(ServerCache, APlantedLockFileOrRunFolderIsRefusedByName)
{
  constexpr uid_t kOtherAccount = 65534;
  const bool root = geteuid() == 0;
  struct Case {
    const char *what;
    bool needs_root;
    std::function<void(const RunFolder &, const std::string &lock)> plant;
    bool names_lock_file; // else the run folder
  };
  const Case cases[] = {
      {"a link at the lock file", false,
       [](const RunFolder &run, const std::string &lock) {
         ASSERT_EQ(mkdir(run.path.c_str(), 0700), 0);
         ASSERT_EQ(symlink(run.tmpdir.file("target").c_str(), lock.c_str()), 0);
       },
       true},
      {"another account's lock file", true,
       [](const RunFolder &run, const std::string &lock) {
         ASSERT_EQ(mkdir(run.path.c_str(), 0700), 0);
         ASSERT_EQ(close(open(lock.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
         ASSERT_EQ(chown(lock.c_str(), kOtherAccount, kOtherAccount), 0);
       },
       true},
      {"another account's run folder", true,
       [](const RunFolder &run, const std::string &) {
         ASSERT_EQ(mkdir(run.path.c_str(), 0700), 0);
         ASSERT_EQ(chown(run.path.c_str(), kOtherAccount, kOtherAccount), 0);
       },
       false},
      {"a run folder others may enter", false,
       [](const RunFolder &run, const std::string &) {
         ASSERT_EQ(mkdir(run.path.c_str(), 0700), 0);
         ASSERT_EQ(chmod(run.path.c_str(), 0733), 0);
       },
       false},
      {"a link at the run folder", false,
       [](const RunFolder &run, const std::string &) {
         ASSERT_EQ(mkdir(run.tmpdir.file("elsewhere").c_str(), 0700), 0);
         ASSERT_EQ(symlink(run.tmpdir.file("elsewhere").c_str(), run.path.c_str()), 0);
       },
       false},
  };
  const std::string service = "dbcache_plant_" + std::to_string(getpid());
  for (const Case &c : cases) {
    if (c.needs_root && !root)
      continue; // only root can leave another account's file
    const RunFolder run;
    const std::string lock = run.lock_file(service);
    c.plant(run, lock);
    testing::internal::CaptureStderr();
    Worker w;
    EXPECT_EQ(w.open(10, nullptr, 0, service), -79) << c.what;
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.server, nullptr) << c.what;
    const std::string message = DB_instance_get_xerr(w.instance).err_msg1;
    const std::string named = c.names_lock_file ? lock : run.path;
    EXPECT_NE(message.find(named), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(logged.find(message), std::string::npos) << c.what << ": " << logged;
    EXPECT_EQ(mode_of(run.tmpdir.file("target")), 0u) << c.what << ": the link was followed";
    EXPECT_EQ(
        mode_of(run.tmpdir.file("elsewhere") + "/VLM_9.1_" + service + "_hub_shared_semaphore"), 0u)
        << c.what << ": the link was followed";
  }
}

TEST_F(ServerCache, MutexBlocksAnotherProcessUntilReleased)
{
  const std::string service = "dbcache_mutex_" + std::to_string(getpid());
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
  ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                             &instance, nullptr),
            0);
  SM_SERVER *master = nullptr;
  ASSERT_EQ(
      SM_master_create(instance, service.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &master, nullptr),
      0)
      << instance->error.err_msg1;
  struct stat info {
  };
  ASSERT_EQ(fstat(master->lock_fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(SM_shared_mutex_lock(master), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // fcntl locks are not inherited: the child waits for the parent's.
    close(fds[0]);
    const int32_t status = SM_shared_mutex_lock(master);
    const auto taken = std::chrono::steady_clock::now().time_since_epoch().count();
    const ssize_t written = write(fds[1], &taken, sizeof taken);
    SM_shared_mutex_unlock(master);
    _exit(status == 0 && written == sizeof taken ? 0 : 1);
  }
  close(fds[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto released = std::chrono::steady_clock::now().time_since_epoch().count();
  ASSERT_EQ(SM_shared_mutex_unlock(master), 0);
  decltype(std::chrono::steady_clock::now().time_since_epoch().count()) taken = 0;
  EXPECT_EQ(read(fds[0], &taken, sizeof taken), static_cast<ssize_t>(sizeof taken));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GE(taken, released);
  const std::string path = master->lock_file;
  EXPECT_EQ(SM_master_destroy(master), 0);
  EXPECT_NE(stat(path.c_str(), &info), 0);
  DB_instance_close(instance);
}

} // namespace
} // namespace vlmdb::test::server_cache_test
