// Connections of the test login with log files enabled, whose init block
// looks registrations up in VLM.TABLE_REGISTRY, and the login's catalogue
// objects dropped between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/tests/captured_log.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "testing/layers_fixture.h"
#include "vlm_dbregistry.h"

namespace vlmdb::test
{

constexpr int32_t kSessionTag = 12345;

// An instance whose registration slots (142, 143) call the registration
// look-ups on the instance itself.
class LogConnection
{
public:
  explicit LogConnection(const char *user = test_user(), const std::string *password = nullptr)
  {
    instance.init.server_context = this;
    instance.init.registration_find_by_name = [](void *self, const char *table, VL_REGINFO *r) {
      return DBS_registration_get_by_name(static_cast<LogConnection *>(self)->get(), table, r);
    };
    instance.init.registration_find_by_id = [](void *self, int32_t id, VL_REGINFO *r) {
      return DBS_registration_get_by_id(static_cast<LogConnection *>(self)->get(), id, r);
    };
    instance.log = log.get();
    status = instance.open(user, password ? *password : test_password());
    if (status == 0) {
      instance->logfiles.enabled = 1;
      instance->logfiles.session_tag = kSessionTag;
    }
  }
  DB_INSTANCE *get() const
  {
    return instance.get();
  }
  DB_INSTANCE *operator->() const
  {
    return instance.get();
  }
  // Runs SQL of the test (no bind), committed; 0 or the ORA number.
  int32_t sql(const std::string &text)
  {
    return db_execute_ddlsql(get(), text.c_str(), 0, DB_EXEC_COMMIT);
  }

  CapturedLog log;
  Instance instance;
  int32_t status = -1;
};

inline void drop_catalogue(LogConnection &c)
{
  c.sql("DROP TABLE vlm_logfiles");
  c.sql("DROP TABLE vlm_logfile_data");
  c.sql("DROP SEQUENCE vlm_logfile_lid_gen");
}

inline std::string keyword_of_test_user()
{
  return std::string("LOGFILE_") + test_user();
}

// Empty storage keywords of log files, the catalog tables of layers, and
// the test user's table PARCELS registered as 7.
inline void prepare_log_file_tests()
{
  ensure_dbtune_table();
  set_keyword("LOGFILE_DEFAULTS", {});
  set_keyword(keyword_of_test_user(), {});
  recreate_layer_tables();
  recreate_table_registry();
  register_table(7, test_user(), "PARCELS", 2);
}

} // namespace vlmdb::test
