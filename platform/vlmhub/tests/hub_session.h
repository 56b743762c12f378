// Client sessions with the test listener: a connection of a given login,
// a fixture holding one for each test, and one over the Unix socket (the
// server named by this host's name), as the worker's end-to-end tests open
// it, with a stream for the tests that ask for one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_stream_api.h"
#include "worker_login.h"

namespace hub_test
{

// A connection of the login through the listener; nullptr (and a failure
// recorded) when it cannot be made.
inline VL_CONNECTION *connect_client(const Hub &hub, const char *user = DB_TEST_USER,
                                     const std::string &password = worker_test::login_password())
{
  VL_ERROR error{};
  VL_CONNECTION *made = nullptr;
  EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", user, password.c_str(),
                                 &error, &made),
            0)
      << error.vlm_error << " " << error.err_msg1;
  return made;
}

// A connection of the test's login for each test.
class ClientSession : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    connection = connect_client(hub);
    ASSERT_NE(connection, nullptr);
  }
  void TearDown() override
  {
    if (connection != nullptr)
      VL_connection_free(connection);
  }
  Hub &hub = plain_hub();
  VL_CONNECTION *connection = nullptr;
};

class SocketSession : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    VL_ERROR error{};
    ASSERT_EQ(VL_connection_create(host, hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &conn),
              0)
        << error.err_msg1;
  }
  void TearDown() override
  {
    if (stream)
      VL_stream_free(stream);
    if (conn)
      VL_connection_free(conn);
  }
  void open_stream()
  {
    ASSERT_EQ(VL_stream_create(conn, &stream), 0);
  }
  Hub &hub = plain_hub();
  VL_CONNECTION *conn = nullptr;
  VL_STREAM *stream = nullptr;
};

} // namespace hub_test
