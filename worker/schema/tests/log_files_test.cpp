// The log-file operations' own decisions, taken before the DBMS layer is
// reached.
#include <gtest/gtest.h>

#include "schema/log_files.h"

namespace
{

TEST(LogFiles, OnlyTheTwoPersistenceTypesAreAccepted)
{
  Server_Connection conn{};
  for (int32_t type : {0, 3, -1})
    EXPECT_EQ(set_log_type(&conn, "lf", type), -66) << type;
  EXPECT_EQ(conn.error.vlm_error, 0);
}

} // namespace
