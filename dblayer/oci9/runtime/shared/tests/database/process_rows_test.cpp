// The process package and the purges over live and gone connections: ids
// and their locks, rows written whatever the caller's transaction does,
// callers refused for connections not their own, and the clean-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "core/tests/database/admin_login.h"
#include "runtime/shared/shared_tables.h"

namespace vlmdb::test
{
namespace
{

constexpr const char *kGetId =
    "BEGIN /* Velmor plsql */ :vlm_id := vlm.pinfo_util.get_vlm_id;:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kInsert =
    "BEGIN /* Velmor plsql */ vlm.pinfo_util.insert_pinfo "
    "(:vlm_id,:server_id,:direct_connect,:SysName,:NodeName,:xdr_needed); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kDelete =
    "BEGIN /* Velmor plsql */ vlm.pinfo_util.delete_pinfo (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

// A connection of a login with its process row.
class Worker
{
public:
  Worker() = default;
  ~Worker()
  {
    DB_instance_close(instance);
  }
  Worker(const Worker &) = delete;
  Worker &operator=(const Worker &) = delete;

  VL_ERROR_CODE open(const char *user, const std::string &password)
  {
    return DB_instance_open(nullptr, "vlm", user, password.c_str(), &init, 0, &instance, nullptr);
  }
  // Takes a connection id; 0 or the call's status.
  int32_t take_id()
  {
    const DB_PACKAGE_BIND inputs[] = {{":vlm_id", &id, sizeof id, SQLT_INT, nullptr, nullptr}};
    return db_package_call(instance, kGetId, inputs, 1,
                           "Error executing stored procedure vlm.pinfo_util.get_vlm_id");
  }
  int32_t insert_row(char direct = 'F')
  {
    int32_t server = 4242;
    char flag[2] = {direct, 0}, xdr[2] = "F";
    char name[] = "linux", node[] = "node1";
    const DB_PACKAGE_BIND inputs[] = {
        {":vlm_id", &id, sizeof id, SQLT_INT, nullptr, nullptr},
        {":server_id", &server, sizeof server, SQLT_INT, nullptr, nullptr},
        {":direct_connect", flag, 1, SQLT_CHR, nullptr, nullptr},
        {":SysName", name, static_cast<int32_t>(std::strlen(name)), SQLT_CHR, nullptr, nullptr},
        {":NodeName", node, static_cast<int32_t>(std::strlen(node)), SQLT_CHR, nullptr, nullptr},
        {":xdr_needed", xdr, 1, SQLT_CHR, nullptr, nullptr},
    };
    return db_package_call(instance, kInsert, inputs, 6,
                           "Error executing stored procedure vlm.pinfo_util.insert_pinfo");
  }
  int32_t delete_row(int32_t which)
  {
    const DB_PACKAGE_BIND inputs[] = {
        {":vlm_id", &which, sizeof which, SQLT_INT, nullptr, nullptr}};
    return db_package_call(instance, kDelete, inputs, 1,
                           "Error executing stored procedure vlm.pinfo_util.delete_pinfo");
  }
  std::string backend()
  {
    return scalar("SELECT pg_backend_pid() FROM DUAL");
  }
  std::string scalar(const std::string &sql)
  {
    return vlmdb::test::scalar(instance, sql);
  }

  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
  int32_t id = -1;
};

std::string rows_of(int32_t id)
{
  return superuser("SELECT count(*) FROM vlm.process_information WHERE vlm_id = " +
                   std::to_string(id));
}

class ProcessRows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Worker admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0);
    const DB_SYSTAB_CONFIG config{};
    for (const char *table :
         {"layer_locks", "state_locks", "table_locks", "object_locks", "process_information"}) {
      db_execute_ddlsql(admin.instance, ("DROP TABLE " + std::string(table)).c_str(), 0,
                        DB_EXEC_RESET);
    }
    for (auto create : {DBS_layer_locks_create, DBS_state_locks_create, DBS_table_locks_create,
                        DBS_object_locks_create, DBS_process_information_create}) {
      ASSERT_EQ(create(admin.instance, &config), 0) << admin.instance->error.err_msg1;
    }
    db_execute_ddlsql(admin.instance,
                      "CREATE SEQUENCE connection_id_generator START WITH 1 INCREMENT BY 1 "
                      "MAXVALUE 2147483647 CYCLE NOCACHE",
                      0, DB_EXEC_RESET);
    db_execute_ddlsql(admin.instance, "GRANT SELECT ON connection_id_generator TO PUBLIC", 0,
                      DB_EXEC_COMMIT);
  }
  void open(Worker &worker)
  {
    ASSERT_EQ(worker.open(test_user(), test_password()), 0) << worker.instance->error.err_msg1;
  }
};

TEST_F(ProcessRows, EachConnectionGetsAnIdOfItsOwn)
{
  Worker first, second;
  open(first);
  open(second);
  ASSERT_EQ(first.take_id(), 0) << first.instance->error.err_msg2;
  ASSERT_EQ(second.take_id(), 0) << second.instance->error.err_msg2;
  EXPECT_GE(first.id, 1);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.scalar("SELECT vlm.pinfo_util.get_current_vlm_id() FROM DUAL"),
            std::to_string(first.id));
}

TEST_F(ProcessRows, RowsStayWhenTheCallerRollsBack)
{
  Worker worker;
  open(worker);
  ASSERT_EQ(worker.take_id(), 0) << worker.instance->error.err_msg2;
  ASSERT_EQ(worker.insert_row(), 0) << worker.instance->error.err_msg2;
  db_transaction_rollback(worker.instance);
  EXPECT_EQ(rows_of(worker.id), "1");
  EXPECT_EQ(superuser("SELECT owner || direct_connect || xdr_needed || sysname FROM "
                      "vlm.process_information WHERE vlm_id = " +
                      std::to_string(worker.id)),
            std::string(test_user()) + "FFlinux");
  ASSERT_EQ(worker.delete_row(worker.id), 0) << worker.instance->error.err_msg2;
  db_transaction_rollback(worker.instance);
  EXPECT_EQ(rows_of(worker.id), "0");
}

TEST_F(ProcessRows, AnotherSessionMayNotDeleteALiveConnectionsRow)
{
  Worker owner, other;
  open(owner);
  open(other);
  ASSERT_EQ(owner.take_id(), 0);
  ASSERT_EQ(owner.insert_row(), 0) << owner.instance->error.err_msg2;
  EXPECT_EQ(other.delete_row(owner.id), -25);
  EXPECT_EQ(other.instance->error.ext_error, 0);
  EXPECT_STREQ(other.instance->error.err_msg1,
               "Error executing stored procedure vlm.pinfo_util.delete_pinfo");
  EXPECT_NE(std::strstr(other.instance->error.err_msg2, "ORA-20025"), nullptr);
  EXPECT_EQ(rows_of(owner.id), "1");
  // Nor may it insert a row for that id.
  other.id = owner.id;
  EXPECT_EQ(other.insert_row(), -25);
  EXPECT_EQ(owner.delete_row(owner.id), 0);
}

TEST_F(ProcessRows, PurgesLogOffOnlyGoneConnections)
{
  Worker live, killed, admin;
  open(live);
  open(killed);
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  ASSERT_EQ(live.take_id(), 0);
  ASSERT_EQ(live.insert_row(), 0);
  ASSERT_EQ(killed.take_id(), 0);
  ASSERT_EQ(killed.insert_row(), 0);
  superuser("INSERT INTO vlm.state_locks VALUES (" + std::to_string(killed.id) + ", 7, 'Y', 'X')");
  const std::string pid = killed.backend();
  ASSERT_NE(pid, "error");
  superuser("SELECT pg_terminate_backend(" + pid + ", 10000)");

  // An empty start-up pipe touches nothing.
  ASSERT_EQ(DBS_lock_and_process_tables_purge(admin.instance), 0) << admin.instance->error.err_msg2;
  EXPECT_EQ(rows_of(killed.id), "1");

  ASSERT_EQ(DBS_shared_tables_purge_unused(admin.instance), 0) << admin.instance->error.err_msg2;
  db_transaction_commit(admin.instance);
  EXPECT_EQ(rows_of(live.id), "1");
  EXPECT_EQ(rows_of(killed.id), "0");
  EXPECT_EQ(
      superuser("SELECT count(*) FROM vlm.state_locks WHERE vlm_id = " + std::to_string(killed.id)),
      "0");
  EXPECT_EQ(live.delete_row(live.id), 0);
}

TEST_F(ProcessRows, StartTokenOfAGoneConnection)
{
  Worker gone, admin;
  open(gone);
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  ASSERT_EQ(gone.take_id(), 0);
  ASSERT_EQ(gone.insert_row(), 0);
  const int32_t id = gone.id;
  superuser("SELECT pg_terminate_backend(" + gone.backend() + ", 10000)");
  superuser("SELECT dbms_pipe.pack_message('" + std::to_string(id) +
            "'), dbms_pipe.send_message('Velmor_StartUpPipe')");
  ASSERT_EQ(DBS_lock_and_process_tables_purge(admin.instance), 0) << admin.instance->error.err_msg2;
  EXPECT_EQ(rows_of(id), "0");
  superuser("SELECT dbms_pipe.remove_pipe('Velmor_StartUpPipe')");
}

TEST_F(ProcessRows, DisconnectDeletesTheOwnDirectRowOnly)
{
  Worker direct, listener_started, other_user;
  open(direct);
  open(listener_started);
  ASSERT_EQ(other_user.open("VLM", admin_password()), 0);
  ASSERT_EQ(direct.take_id(), 0);
  ASSERT_EQ(direct.insert_row('Y'), 0);
  ASSERT_EQ(listener_started.take_id(), 0);
  ASSERT_EQ(listener_started.insert_row('F'), 0);
  ASSERT_EQ(other_user.take_id(), 0);
  ASSERT_EQ(other_user.insert_row('Y'), 0);

  ASSERT_EQ(DBS_cleanup_for_disconnect(direct.instance), 0) << direct.instance->error.err_msg2;
  EXPECT_EQ(rows_of(direct.id), "0");
  EXPECT_EQ(rows_of(listener_started.id), "1"); // alive: its lock is held
  EXPECT_EQ(rows_of(other_user.id), "1");

  ASSERT_EQ(DBS_cleanup_for_disconnect(listener_started.instance), 0);
  EXPECT_EQ(rows_of(listener_started.id), "1"); // its own row, not a direct one
  EXPECT_EQ(listener_started.delete_row(listener_started.id), 0);
  EXPECT_EQ(other_user.delete_row(other_user.id), 0);
}

// Runs its statement as the superuser when it goes, whatever the test did.
struct Restore {
  std::string sql;
  ~Restore()
  {
    superuser(sql);
  }
};

TEST_F(ProcessRows, BuiltinPackagesMustBeGrantedDirectly)
{
  char package[DB_BUILTIN_PACKAGE_NAME_SIZE] = {};
  {
    Worker worker;
    open(worker);
    EXPECT_EQ(DBS_system_privileges_check(worker.instance, package), 0)
        << worker.instance->error.err_msg1;
  }
  const std::string role = std::string(test_user());
  {
    Restore restore{"GRANT USAGE ON SCHEMA dbms_lock TO " + role};
    superuser("REVOKE USAGE ON SCHEMA dbms_lock FROM " + role);
    Worker worker;
    open(worker);
    EXPECT_EQ(DBS_system_privileges_check(worker.instance, package), -404);
    EXPECT_STREQ(package, "DBMS_LOCK");
  }
  {
    Restore restore{"GRANT USAGE ON SCHEMA dbms_pipe TO vlm; REVOKE vlm_pipe_users FROM vlm"};
    superuser("DO $$ BEGIN CREATE ROLE vlm_pipe_users; EXCEPTION WHEN duplicate_object THEN "
              "NULL; END $$; GRANT USAGE ON SCHEMA dbms_pipe TO vlm_pipe_users; GRANT "
              "vlm_pipe_users TO vlm; REVOKE USAGE ON SCHEMA dbms_pipe FROM vlm");
    Worker admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0);
    std::memset(package, 0, sizeof package);
    EXPECT_EQ(DBS_system_privileges_check(admin.instance, package), -403);
    EXPECT_STREQ(package, "DBMS_PIPE");
  }
  Worker admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  EXPECT_EQ(DBS_system_privileges_check(admin.instance, package), 0)
      << admin.instance->error.err_msg1;
}

} // namespace
} // namespace vlmdb::test
