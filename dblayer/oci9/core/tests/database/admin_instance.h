// The administrator VLM of the test program's database (the environment's,
// PGDATABASE), its instance and the superuser's statements there, which the
// program's database fixtures share: a database of its own made with the
// administrator (fresh_database.h), or the database the program was given,
// where the administrator's password is set once (admin_login.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/tests/database/superuser_link.h"
#include "vlm_build_paths.h"
#include "vlm_dbinstance.h"
#include "vlm_test_administrator.h"

namespace vlmdb::test
{

// True in a program that sets the administrator's password itself with the
// stand-in's set-up command (admin_login.h); otherwise the database's
// fixture made the administrator with it.
inline bool admin_set_by_program = false;

inline const std::string &admin_password()
{
  static const std::string password = [] {
    const std::string &known = vlm_test_administrator_password();
    if (admin_set_by_program) {
      FILE *setup =
          popen((std::string(vlm_build::vlmoci_setup) + " --user VLM >/dev/null").c_str(), "w");
      if (setup) {
        std::fprintf(setup, "%s\n", known.c_str());
        pclose(setup);
      }
    }
    return known;
  }();
  return password;
}

// An instance of the administrator, closed when the holder goes; null when
// the open fails.
using AdminInstance = std::unique_ptr<DB_INSTANCE, decltype(&DB_instance_close)>;
inline AdminInstance open_admin(VLS_ERROR_LOG *log = nullptr)
{
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *admin = nullptr;
  if (DB_instance_open_as_dba(nullptr, admin_password().c_str(), &init, &admin, log) != 0) {
    DB_instance_close(admin);
    admin = nullptr;
  }
  return AdminInstance(admin, DB_instance_close);
}

// Statements run as the superuser in the test database.
inline std::string superuser(const std::string &sql)
{
  return superuser_in("", sql);
}

} // namespace vlmdb::test
