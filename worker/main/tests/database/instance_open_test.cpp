// The worker's instance open on the live cluster, and the callback block the
// DBMS layer keeps.
#include <gtest/gtest.h>

#include <cstring>

#include "core/instance.h"
#include "main/svr_instance.h"
#include "main/svr_loop.h"
#include "schema/server_callbacks.h"
#include "worker_login.h"

namespace
{

struct InstanceOpen : ::testing::Test {
  Server_Connection conn{};
  void TearDown() override
  {
    stop_engine(&conn);
  }
};

TEST_F(InstanceOpen, TheBlockCarriesTheConnectionItsCodePageAndItsCallbacks)
{
  ASSERT_EQ(open_instance(&conn, DB_TEST_USER, worker_test::login_password().c_str(), "vlm", "vlm"),
            0)
      << conn.error.err_msg1;
  EXPECT_EQ(conn.instance_open, 1);
  EXPECT_STREQ(conn.user_name, "admin"); // until the real user is read
  EXPECT_EQ(conn.code_page.convert, 0);
  const DB_INSTANCE_INIT &init = conn.dbms->init;
  EXPECT_EQ(init.server_context, &conn);
  EXPECT_EQ(init.codepage, &conn.code_page);
  EXPECT_EQ(init.registration_find_by_name, server_registration_get_by_name);
  EXPECT_EQ(init.rollback_notify, server_discard_cached_bitmaps);
  EXPECT_EQ(init.layer_get_fid_range, layer_get_fid_range);
}

TEST_F(InstanceOpen, AWrongPasswordLeavesTheDbmsErrorOnTheConnection)
{
  EXPECT_EQ(open_instance(&conn, DB_TEST_USER, "wrong", "vlm", "vlm"), -9);
  EXPECT_EQ(conn.instance_open, 0);
  EXPECT_NE(conn.error.vlm_error, 0);
}

} // namespace
