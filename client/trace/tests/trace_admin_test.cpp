#include "trace_capture.h"
#include "vlm_compressed_feature.h"
#include "vlm_connection_info.h"
#include "vlm_env.h"
#include "vlm_trace_admin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace trace_admin_test
{

namespace
{

std::string time_group(time_t seconds, const char *indent)
{
  struct tm t {
  };
  if (seconds != 0)
    localtime_r(&seconds, &t);
  char text[512];
  snprintf(text, sizeof text,
           "%ssec:          %d\n%shour:         %d\n%sday:          %d\n"
           "%smonth:        %d\n%syear:         %d\n",
           indent, t.tm_sec, indent, t.tm_hour, indent, t.tm_mday, indent, t.tm_mon, indent,
           t.tm_year);
  return text;
}

const std::string in24(24, ' ');
const std::string in28(28, ' ');

TEST(TraceAdmin, LockRecordsWriteHeaderAndFields)
{
  VL_INSTANCE_STATE_LOCK lock{};
  lock.pid = 41;
  lock.state_id = 12;
  lock.lock_type = 3;
  VL_LAYER_LOCKS area{};
  std::strcpy(area.username, "SCOTT");
  area.lock_type = 2;
  area.bounds = {1, 2, 3.5, 4.25};
  EXPECT_EQ(traced([&] {
              VLS_apitrace_instance_state_lock("lock", &lock, 64);
              VLS_apitrace_layer_locks("locks[0]", &area, 64);
            }),
            "Output Value:           VL_INSTANCE_STATE_LOCK lock\n" + in24 + "pid:          41\n" +
                in24 + "state_id:    12\n" + in24 +
                "lock_type:    VL_STATE_EXCLUSIVE_LOCK\n"
                "Output Value:           VL_LAYER_LOCKS locks[0]\n" +
                in24 + "username:     SCOTT\n" + in24 + "lock_type:    VL_READ_LOCK\n" + in24 +
                "bounds:       \n" + in28 + "minx:     1.00000\n" + in28 + "miny:     2.00000\n" +
                in28 + "maxx:     3.50000\n" + in28 + "maxy:     4.25000\n");
}

TEST(TraceAdmin, ObjectLockApplicationWords)
{
  const std::pair<int32_t, const char *> cases[] = {
      {1, "User"}, {999, "Velmor Internal"}, {1001, "Terrabase"}, {5, "Other"}};
  for (const auto &[application, word] : cases) {
    VL_OBJECTLOCKINFO lock{};
    lock.application = application;
    lock.lock_type = 99;
    const std::string text = traced([&] { VLS_apitrace_objectlockinfo("info", &lock, 64); });
    EXPECT_NE(text.find(in24 + "application: " + word + "\n" + in24 +
                        "lock_type:    VL_OBJECTLOCK_NO_LOCK_SET\n"),
              std::string::npos)
        << text;
  }
}

TEST(TraceAdmin, ObjectLockNamesTheAcceptedApplicationIdOfTheSetting)
{
  VLS_setenv(VLS_APPLICATION_ID_SETTING, "77");
  VL_OBJECTLOCKINFO lock{};
  lock.application = 77;
  const std::string accepted = traced([&] { VLS_apitrace_objectlockinfo("info", &lock, 64); });
  lock.application = VLS_DEFAULT_APPLICATION_ID;
  const std::string built_in = traced([&] { VLS_apitrace_objectlockinfo("info", &lock, 64); });
  VLS_unsetenv(VLS_APPLICATION_ID_SETTING);
  EXPECT_NE(accepted.find("application: Terrabase\n"), std::string::npos) << accepted;
  EXPECT_NE(built_in.find("application: Other\n"), std::string::npos) << built_in;
}

TEST(TraceAdmin, StateWithoutClosingTimeAndItsParent)
{
  unsigned char lineage[16];
  unsigned char *end = VLS_encode_varLONG(2, lineage);
  end = VLS_encode_varLONG(17, end);
  VL_STATEINFO state{};
  state.id = 18;
  std::strcpy(state.owner, "VLM");
  state.creation_time = 1700000000;
  state.lineage = lineage;
  state.lineage_length = 1;
  EXPECT_EQ(traced([&] { VLS_apitrace_stateinfo("*state", &state, 64); }),
            "Output Value:           VL_STATEINFO *state\n" + in24 + "closing_time:   \n" +
                time_group(0, in28.c_str()) + in24 + "creation_time:    \n" +
                time_group(1700000000, in28.c_str()) + in24 + "id:               18\n" + in24 +
                "owner:            VLM\n" + in24 + "parent_id:        17\n");
  state.lineage = nullptr;
  EXPECT_NE(
      traced([&] { VLS_apitrace_stateinfo("*state", &state, 64); }).find("parent_id:        0\n"),
      std::string::npos);
}

TEST(TraceAdmin, LocatorDescriptionOnlyWhenSetAndEachProperty)
{
  char n1[] = "street", n2[] = "zone", v1[] = "Main", v2[] = "";
  char *names[] = {n1, n2};
  char *values[] = {v1, v2};
  VL_LOCATORINFO locator{};
  locator.locator_id = 4;
  std::strcpy(locator.name, "addr");
  locator.num_properties = 2;
  locator.property_names = names;
  locator.property_values = values;
  const std::string expected_tail =
      in24 + "num_properties:              2\n" + in24 + "properties:                 street\n" +
      in24 + "values:                 Main\n" + in24 + "properties:                 zone\n" + in24 +
      "values:                 \n";
  std::string text = traced([&] { VLS_apitrace_locatorinfo("info", &locator, 32); });
  EXPECT_EQ(text.find("description:"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - expected_tail.size()), expected_tail);
  std::strcpy(locator.description, "streets");
  text = traced([&] { VLS_apitrace_locatorinfo("info", &locator, 32); });
  EXPECT_NE(text.find(in24 + "category:       \n" + in24 + "description:             streets\n" +
                      in24 + "num_properties:"),
            std::string::npos);
}

TEST(TraceAdmin, ServerInfoRepeatsStateAutolocking)
{
  VL_SERVERINFO info{};
  info.State_autolocking = 1;
  info.Default_precision = 32;
  const std::string text = traced([&] { VLS_apitrace_svrinfo("*info", &info, 64); });
  const std::string in11(11, ' ');
  EXPECT_NE(text.find(in11 + "State_caching:    FALSE\n" + in11 + "State_autolocking:TRUE\n"),
            std::string::npos);
  EXPECT_NE(
      text.find(in11 + "Hold_log_pool_tables:    FALSE\n" + in11 + "State_autolocking:    TRUE\n"),
      std::string::npos);
  EXPECT_NE(text.find("Default_precision:     32-bit\n"), std::string::npos);
  const std::string tail = "DisableDC:    FALSE\n" + in11 + "Layer_autolocking:FALSE\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(TraceAdmin, InstanceConfigWords)
{
  VL_INSTANCE_CONFIG config{};
  config.state_caching = 1;
  config.instance_read_only = 1;
  config.default_precision = 64;
  const std::string text = traced([&] { VLS_apitrace_instance_config("*config", &config, 64); });
  EXPECT_NE(text.find(in24 + "state_caching:           ON\n" + in24 +
                      "tcp_keepalive:           OFF\n" + in24 + "instance_read_only:      YES\n" +
                      in24 + "default_precision :      64-bit\n" + in24 +
                      "state_autolocking:       OFF\n"),
            std::string::npos)
      << text;
}

TEST(TraceAdmin, NullAndAddressFormsOnly)
{
  VL_RELEASE release{};
  EXPECT_EQ(traced([&] {
              VLS_apitrace_release("release", nullptr, 64);
              VLS_apitrace_release("release", &release, 128);
            }),
            "Output Value:           VL_RELEASE release NULL\n"
            "Input Address:          VL_RELEASE release " +
                hex(&release) + "\n");
}

} // namespace

} // namespace trace_admin_test
