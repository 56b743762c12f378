// Which set-up failures send a set-up round again after a change of the
// registrations, and that without a server cache it runs once.
#include <gtest/gtest.h>

#include "main/handlers/registration_retry.h"

namespace registration_retry_test
{

namespace
{

TEST(RegistrationRetry, OnlyAMissingColumnCountsAsMissed)
{
  struct Case {
    VL_ERROR_CODE status;
    int32_t stream_ext;
    int32_t connection_ext;
    bool missed;
  };
  const Case cases[] = {{-38, 0, 0, true},    {-51, 904, 0, true}, {-51, 0, 904, true},
                        {-51, 942, 0, false}, {-51, 0, 0, false},  {-22, 904, 904, false},
                        {0, 0, 0, false},     {-12, 0, 0, false}};
  for (const Case &c : cases) {
    Server_Connection conn{};
    Server_Stream stream{};
    stream.connection = &conn;
    stream.error.ext_error = c.stream_ext;
    conn.error.ext_error = c.connection_ext;
    EXPECT_EQ(sv::missed_a_column(&conn, &stream, c.status), c.missed)
        << c.status << " " << c.stream_ext << " " << c.connection_ext;
    EXPECT_EQ(sv::missed_a_column(&conn, nullptr, c.status),
              c.missed && (c.status == -38 || c.connection_ext == 904));
  }
}

TEST(RegistrationRetry, WithoutAServerCacheTheSetUpRunsOnce)
{
  Server_Connection conn{};
  Server_Stream stream{};
  stream.connection = &conn;
  int runs = 0, resets = 0;
  EXPECT_EQ(sv::setup_with_fresh_registrations(
                &conn, &stream,
                [&] {
                  ++runs;
                  return VL_ERROR_CODE{-38};
                },
                [&] { ++resets; }),
            -38);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(resets, 0);
}

} // namespace

} // namespace registration_retry_test
