// The tables the workers share, made afresh by the administrator, further
// logins, and connections that hold a connection id as a worker does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_build_paths.h"
#include "vlm_dbprocess.h"

namespace vlmdb::test
{

// A login made once per program with a fresh password; its password.
inline const std::string &login_password(const std::string &user)
{
  static std::map<std::string, std::string> passwords;
  auto found = passwords.find(user);
  if (found != passwords.end())
    return found->second;
  const std::string password = fresh_password();
  FILE *setup = popen((std::string(vlm_build::vlmoci_setup) + " --user " + user + " >/dev/null").c_str(), "w");
  if (setup) {
    std::fprintf(setup, "%s\n", password.c_str());
    pclose(setup);
  }
  return passwords.emplace(user, password).first->second;
}

// Drops and makes the lock tables, the process table and the table of
// times of last change, and the sequence of connection ids, as VLM.
inline void recreate_shared_tables()
{
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *admin = nullptr;
  ASSERT_EQ(DB_instance_open_as_dba(nullptr, admin_password().c_str(), &init, &admin, nullptr), 0);
  for (const char *table : {"layer_locks", "state_locks", "table_locks", "object_locks",
                            "process_information", "vlm_tables_modified"}) {
    db_execute_ddlsql(admin, ("DROP TABLE " + std::string(table)).c_str(), 0, DB_EXEC_RESET);
  }
  const DB_SYSTAB_CONFIG config{};
  for (auto create :
       {DBS_layer_locks_create, DBS_state_locks_create, DBS_table_locks_create,
        DBS_object_locks_create, DBS_process_information_create, DBS_tables_modified_create}) {
    EXPECT_EQ(create(admin, &config), 0) << admin->error.err_msg1;
  }
  db_execute_ddlsql(admin,
                    "CREATE SEQUENCE connection_id_generator START WITH 1 INCREMENT BY 1 "
                    "MAXVALUE 2147483647 CYCLE NOCACHE",
                    0, DB_EXEC_RESET);
  db_execute_ddlsql(admin, "GRANT SELECT ON connection_id_generator TO PUBLIC", 0, DB_EXEC_COMMIT);
  DB_instance_close(admin);
}

// Empties the four lock tables.
inline void clear_lock_rows()
{
  superuser("DELETE FROM vlm.layer_locks; DELETE FROM vlm.state_locks; "
            "DELETE FROM vlm.table_locks; DELETE FROM vlm.object_locks");
}

// An instance of a login that took its connection id (and holds its lock).
class Connection
{
public:
  Connection() = default;
  ~Connection()
  {
    DB_instance_close(instance);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Opens the login and takes an id: 0 or the failing status.
  VL_ERROR_CODE open(const std::string &user, const std::string &password)
  {
    if (VL_ERROR_CODE status = DB_instance_open(nullptr, "vlm", user.c_str(), password.c_str(),
                                                &init, 0, &instance, log);
        status != 0) {
      return status;
    }
    id = DBS_vlm_id_get(instance);
    return id < 0 ? id : 0;
  }
  std::string scalar(const std::string &sql)
  {
    return vlmdb::test::scalar(instance, sql);
  }
  DB_INSTANCE *operator->() const
  {
    return instance;
  }

  DB_INSTANCE_INIT init{};
  VLS_ERROR_LOG *log = nullptr; // handed to the open
  DB_INSTANCE *instance = nullptr;
  int32_t id = -1;
};

} // namespace vlmdb::test
