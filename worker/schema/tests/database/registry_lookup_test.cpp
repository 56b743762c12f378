// Registration look-ups of the worker on the live cluster: who may see a
// registered table.
#include <gtest/gtest.h>

#include "runtime/registrations/tests/database/registry_fixture.h"
#include "schema/registry.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kWideLayer = 5301; // its layer uses 64-bit coordinates
constexpr int32_t kPlain = 5302;

struct RegistryLookups : ::testing::Test {
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    recreate_table_registry();
    register_table(kWideLayer, DB_TEST_USER, "WIDE", REGISTRY_FLAG_64BIT_LAYER);
    register_table(kPlain, DB_TEST_USER, "PLAIN", 0);
  }
  void SetUp() override
  {
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "worker", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
  }
  void TearDown() override
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

TEST_F(RegistryLookups, OldClientsDoNotSeeTablesWithWideLayers)
{
  struct Case {
    int32_t registration, peer_release;
    const char *name;
    VL_ERROR_CODE status;
  } cases[] = {
      {kWideLayer, 89000, "WIDE", -37},
      {kWideLayer, 89001, "WIDE", -25}, // visible, but no privileges
      {kPlain, 89000, "PLAIN", -25},
  };
  for (const Case &c : cases) {
    conn.peer_release = c.peer_release;
    VL_REGINFO reg{};
    EXPECT_EQ(registration_get_by_id(conn.registry, c.registration, &reg), c.status) << c.name;
    EXPECT_EQ(registration_get_by_name(conn.registry, c.name, &reg), c.status) << c.name;
    EXPECT_EQ(reg.reg_id, c.registration);
    EXPECT_NE(registry_entry_find(conn.registry, c.registration), nullptr);
  }
}

TEST_F(RegistryLookups, ATableNotRegisteredIsReported)
{
  VL_REGINFO reg{};
  EXPECT_EQ(registration_get_by_name(conn.registry, "NOSUCH", &reg), -220);
  EXPECT_EQ(registration_get_by_id(conn.registry, 5399, &reg), -220);
}

} // namespace
} // namespace vlmdb::test
