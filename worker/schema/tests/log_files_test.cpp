// The log-file operations' own decisions, taken before the DBMS layer is
// reached.
#include <gtest/gtest.h>

#include "schema/log_files.h"

namespace
{

TEST(LogFiles, LayerLogFilesNeedTheirLayer)
{
  // The layers cache answers every table "Layer not found" for now.
  for (int32_t mode : {1, 3}) {
    Server_Connection conn{};
    char table[VL_LOG_NAME_SIZE] = "PARCELS";
    VL_LOG descriptor = 5;
    EXPECT_EQ(open_logfile(&conn, "lf", table, nullptr, mode, 1, "GIS", &descriptor), -20);
    EXPECT_EQ(descriptor, 0);
    EXPECT_STREQ(table, "PARCELS");
  }
}

TEST(LogFiles, OnlyTheTwoPersistenceTypesAreAccepted)
{
  Server_Connection conn{};
  for (int32_t type : {0, 3, -1})
    EXPECT_EQ(set_log_type(&conn, "lf", type), -66) << type;
  EXPECT_EQ(conn.error.vlm_error, 0);
}

} // namespace
