// Connections of a login with a layers cache, whose worker callbacks answer
// registrations from VLM.TABLE_REGISTRY and times of last change from the
// test; with the catalog tables of layers of testing/layers_fixture.h.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "layers/cache/layers_cache.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "testing/layers_fixture.h"
#include "vlm_dbregistry.h"

namespace vlmdb::test
{

// A connection of a login with a layers cache of ten slots.
class LayersConnection
{
public:
  explicit LayersConnection(const char *user = test_user(), const std::string *password = nullptr)
  {
    instance.init.server_context = this;
    instance.init.registration_find_by_name = [](void *self, const char *table, VL_REGINFO *r) {
      return DBS_registration_get_by_name(static_cast<LayersConnection *>(self)->get(), table, r);
    };
    instance.init.layer_get_time_of_last_DDL = [](void *self, int32_t layer_id) {
      return static_cast<LayersConnection *>(self)->change_times[layer_id];
    };
    instance.log = log.get();
    status = instance.open(user, password ? *password : test_password());
    if (status == 0)
      status = db_layers_cache_create(get(), 10);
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

  std::map<int32_t, int32_t> change_times; // by layer id; 0 when not set
  CapturedLog log;
  Instance instance;
  int32_t status = -1;
};

} // namespace vlmdb::test
