// A connection record opened as a worker opens it: the instance set up
// with the server configuration (its layers cache included), the
// per-process cache and the registration cache.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/shared/tests/database/shared_fixture.h"
#include "schema/registry.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbserver_config.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{

struct WorkerInstance {
  DB_INSTANCE_INIT init{};
  VL_SERVERINFO configuration{};

  // As the program's own login, or as `user` with its password.
  void open(Server_Connection &c, const char *name, const char *user = test_user(),
            const std::string &password = test_password())
  {
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", user, password.c_str(), &init, 0, &c.dbms, nullptr),
              0);
    ASSERT_EQ(DB_server_config_read(c.dbms, 0, &configuration), 0);
    ASSERT_EQ(DB_instance_init(&c.dbms, &configuration), 0);
    ASSERT_EQ(SM_server_open(c.dbms, name, 0, 1, 0, -1, 0, &c.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&c, &c.registry), 0);
    std::snprintf(c.converted_user_name, sizeof c.converted_user_name, "%s", user);
  }
  static void close(Server_Connection &c)
  {
    registry_free(c.registry);
    SM_server_close(c.sm_server);
    DB_instance_close(c.dbms);
  }
};

} // namespace vlmdb::test
