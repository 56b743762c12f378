#include "vlm_instance_records.h"
#include "vlm_list.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

TEST(ServerConfigDump, LabelsPathsAndSeparator)
{
  VL_SERVERINFO infos[2]{};
  infos[0].Max_connections = 48;
  infos[0].Default_precision = 64;
  infos[0].Logfile_pool_size = 5;
  infos[0].Allow_session_logfile = 1;
  infos[0].Hold_log_pool_tables = 0;
  strcpy(infos[0].home_path, "/opt/velmor");
  memset(infos[0].OS_name, 'L', sizeof infos[0].OS_name); // no NUL from the peer
  infos[0].DisableDC = 1;
  infos[1].Default_precision = 10;
  const std::string text = printed([&](FILE *s) { VL_list_svrInfo_list(s, infos, 2, "\t"); });
  EXPECT_TRUE(text.starts_with("\tMax_connections:     48\n\tChild_timeout:       0\n"));
  for (const char *line :
       {"\tDefault_precision:   64-bit\n\tlog_path:            \"\"\n",
        "\thome_path:           \"/opt/velmor\"\n\tTlm_interval:        0\n"
        "\tLogfile_pool_size:5\n\tMax_standalone_logs: 0\n"
        "\tAllow_session_logfile:1\n\tHold_log_pool_tables:0\n\tdbms_id:             0\n",
        "\tDisableDC:           1\n\n\tMax_connections:     0\n",
        "\tDefault_precision:   UNKNOWN\n"})
    EXPECT_TRUE(holds(text, line)) << line;
  EXPECT_TRUE(holds(text, "\tOS_name:             \"" + std::string(64, 'L') + "\"\n"));
  EXPECT_TRUE(text.ends_with("\tDisableDC:           0\n"));
}

TEST(InstanceDumps, StatusPrintsOneRecord)
{
  VL_INSTANCE_STATUS status[2]{};
  status[0].release = {9, 2, 0, "", 92000, 0};
  strcpy(status[0].release.desc, "Velmor");
  status[0].connections = 3;
  status[0].system_mode = VL_INSTANCE_ACCEPTING;
  const std::string expected = ">Release_Ver:  9.2.0\t92000\n"
                               ">Description:  \"Velmor\"\n"
                               ">Number of current connections: 3\n"
                               ">System mode (Accepting connections or not): 1\n";
  for (int32_t count : {0, 1, 2})
    EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_status(s, status, count, ">"); }), expected)
        << count;
  EXPECT_EQ(printed([](FILE *s) { VL_list_instance_status(s, nullptr, 1, ">"); }), "");
}

TEST(InstanceDumps, UsersLocksAndStatistics)
{
  VL_INSTANCE_USER user{};
  user.svrpid = 812;
  user.cstime = 1700;
  user.xdr_needed = 1;
  strcpy(user.sysname, "Linux");
  strcpy(user.nodename, "gis01");
  memset(user.username, 'u', sizeof user.username); // no NUL from the peer
  EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_user_list(s, &user, 1, 0, "\t"); }),
            "\tServer Task process id: 812\n"
            "\tConnection Start time: 1700\n"
            "\t\tXdr Needed: TRUE\n"
            "\tClient OS Name:  \"Linux\"\n"
            "\tClient Host Node Name:  \"gis01\"\n"
            "\tUser Name:  \"" +
                std::string(VL_INSTANCE_NAME_SIZE, 'u') + "\"\n");

  const VL_INSTANCE_LOCK layer_locks[] = {{10, 3, 1}, {11, 4, 2}};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_layer_lock_list(s, layer_locks, 2, 0, ""); }),
            "Process ID: 10\nLayer ID: 3\nLock Type: 1\n"
            "Process ID: 11\nLayer ID: 4\nLock Type: 2\n");
  const VL_INSTANCE_TABLE_LOCK table_lock{20, 7, 2};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_table_lock_list(s, &table_lock, 1, 0, ""); }),
            "Vlmworker process id: 20\nTable registration ID: 7\nLock Type: 2\n");
  const VL_INSTANCE_STATE_LOCK state_lock{21, 900, 1};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_state_lock_list(s, &state_lock, 1, 0, ""); }),
            "Vlmworker process id: 21\nState ID: 900\nLock Type: 1\n");
  const VL_INSTANCE_VERSION_LOCK version_lock{22, 5, 3};
  EXPECT_EQ(
      printed([&](FILE *s) { VL_list_instance_version_lock_list(s, &version_lock, 1, 0, ""); }),
      "Vlmworker process id: 22\nVersion ID: 5\nLock Mode:  3\n");
  const VL_INSTANCE_STATS stats{30, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_instance_stats_lock_list(s, &stats, 1, 0, ""); }),
            "Process id: 30\n"
            "Tot. num of reads by process: 1\n"
            "Tot. num of writes by process: 2\n"
            "Tot. num of operations by process: 3\n"
            "Tot. num of locks held by process: 4\n"
            "Tot. num of partial shapes shipped by process: 5\n"
            "Tot. num of buffers loaded by process: 6\n"
            "Tot. num of shapes buffered by process: 7\n"
            "Tot. num of 1k bytes buffered data by process: 8\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_instance_user_list(s, nullptr, 2, 0, ""); }), "");
}

} // namespace
