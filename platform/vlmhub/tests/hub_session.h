// A client session with the test listener over its Unix socket (the
// server named by this host's name), as the worker's end-to-end tests
// open it: the connection, and a stream for the tests that ask for one.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_stream_api.h"
#include "worker_login.h"

namespace hub_test
{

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
