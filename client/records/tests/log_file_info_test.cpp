#include "vlm_loginfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace log_file_info_test
{

namespace
{

struct LogDeleter {
  void operator()(VL_LOGINFO *log) const
  {
    VLS_loginfo_free(log);
  }
};
using Log = std::unique_ptr<VL_LOGINFO, LogDeleter>;

Log make_log()
{
  VL_LOGINFO *log = nullptr;
  EXPECT_EQ(VLS_loginfo_create(&log), 0);
  return Log(log);
}

struct Target {
  int32_t kind = 0;
  char table[VL_LOG_NAME_SIZE] = {};
  char column[VL_LOG_COLUMN_SIZE] = {};
};

Target target_of(const VL_LOGINFO *log)
{
  Target t;
  EXPECT_EQ(VLS_loginfo_get_target_object(log, &t.kind, t.table, t.column), 0);
  return t;
}

TEST(LogFileInfo, ANewRecordReportsItsDefaults)
{
  Log log = make_log();
  int32_t value = -1;
  ASSERT_EQ(VLS_loginfo_get_persistence(log.get(), &value), 0);
  EXPECT_EQ(value, VL_LOG_PERSISTENCE_OFF);
  ASSERT_EQ(VLS_loginfo_get_delete_mode(log.get(), &value), 0);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(VLS_loginfo_get_id(log.get(), &value), 0);
  EXPECT_EQ(value, 0);
  char name[VL_LOG_NAME_SIZE] = "x";
  ASSERT_EQ(VLS_loginfo_get_name(log.get(), name), 0);
  EXPECT_STREQ(name, "");
  const Target t = target_of(log.get());
  EXPECT_EQ(t.kind, VL_LOG_TARGET_TABLE);
  EXPECT_EQ(log->flags, VL_LOG_DELETE_MODE);
}

TEST(LogFileInfo, TargetsKeepPersistenceAndDeleteModeOnly)
{
  Log log = make_log();
  log->flags = VL_LOG_PERSISTENT | VL_LOG_DELETE_MODE | VL_LOG_SESSION | VL_LOG_TEMPORARY |
               VL_LOG_TABLE_TARGET;
  ASSERT_EQ(VLS_loginfo_set_target_object(log.get(), VL_LOG_TARGET_LAYER, "ROADS", "SHAPE"), 0);
  EXPECT_EQ(log->flags, VL_LOG_PERSISTENT | VL_LOG_DELETE_MODE | VL_LOG_LAYER_TARGET);
  Target t = target_of(log.get());
  EXPECT_EQ(t.kind, VL_LOG_TARGET_LAYER);
  EXPECT_STREQ(t.table, "ROADS");
  EXPECT_STREQ(t.column, "SHAPE");

  ASSERT_EQ(VLS_loginfo_set_target_object(log.get(), VL_LOG_TARGET_TABLE, "PARCELS", "IGNORED"), 0);
  EXPECT_EQ(log->flags, VL_LOG_PERSISTENT | VL_LOG_DELETE_MODE | VL_LOG_TABLE_TARGET);
  t = target_of(log.get());
  EXPECT_EQ(t.kind, VL_LOG_TARGET_TABLE);
  EXPECT_STREQ(t.table, "PARCELS");
  EXPECT_STREQ(t.column, "");
}

TEST(LogFileInfo, BadTargetsLeaveTheRecordAsItWas)
{
  struct Case {
    int32_t kind;
    const char *table;
    const char *column;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {VL_LOG_TARGET_LAYER, "ROADS", "", -66},
      {VL_LOG_TARGET_LAYER, "ROADS", nullptr, -66},
      {3, "ROADS", "SHAPE", -65},
      {0, "ROADS", "SHAPE", -65},
      {VL_LOG_TARGET_TABLE, nullptr, "", -65},
  };
  for (const auto &c : cases) {
    Log log = make_log();
    ASSERT_EQ(VLS_loginfo_set_target_object(log.get(), VL_LOG_TARGET_TABLE, "OLD", ""), 0);
    const VL_LOGINFO before = *log;
    EXPECT_EQ(VLS_loginfo_set_target_object(log.get(), c.kind, c.table, c.column), c.status);
    EXPECT_EQ(std::memcmp(&before, log.get(), sizeof before), 0);
  }
}

TEST(LogFileInfo, PersistenceOffAlsoClearsTheServerBits)
{
  Log log = make_log();
  ASSERT_EQ(VLS_loginfo_set_persistence(log.get(), VL_LOG_PERSISTENCE_ON), 0);
  log->flags |= VL_LOG_SESSION | VL_LOG_STANDALONE | VL_LOG_TEMPORARY | VL_LOG_LAYER_TARGET;
  ASSERT_EQ(VLS_loginfo_set_persistence(log.get(), VL_LOG_PERSISTENCE_OFF), 0);
  EXPECT_EQ(log->flags, VL_LOG_LAYER_TARGET | VL_LOG_DELETE_MODE);
  EXPECT_EQ(VLS_loginfo_set_persistence(log.get(), 0), -66);
  EXPECT_EQ(VLS_loginfo_set_persistence(log.get(), 3), -66);

  ASSERT_EQ(VLS_loginfo_set_delete_mode(log.get(), 0), 0);
  EXPECT_EQ(log->flags, VL_LOG_LAYER_TARGET);
  EXPECT_EQ(VLS_loginfo_set_delete_mode(log.get(), 2), -66);
  EXPECT_EQ(VLS_loginfo_set_delete_mode(log.get(), -1), -66);
}

TEST(LogFileInfo, NamesAreCutToTheirField)
{
  Log log = make_log();
  const std::string longer(300, 'n');
  ASSERT_EQ(VLS_loginfo_set_name(log.get(), longer.c_str()), 0);
  char name[VL_LOG_NAME_SIZE];
  ASSERT_EQ(VLS_loginfo_get_name(log.get(), name), 0);
  EXPECT_EQ(std::string(name), std::string(225, 'n'));
  EXPECT_EQ(VLS_loginfo_set_name(log.get(), nullptr), -65);
  EXPECT_EQ(VLS_loginfo_get_name(log.get(), nullptr), -65);
}

TEST(LogFileInfo, EveryAccessorRefusesAnInvalidRecord)
{
  VL_LOGINFO zeroed{};
  int32_t value = 0;
  char text[VL_LOG_NAME_SIZE];
  char column[VL_LOG_COLUMN_SIZE];
  for (const VL_LOGINFO *log :
       {static_cast<const VL_LOGINFO *>(nullptr), static_cast<const VL_LOGINFO *>(&zeroed)}) {
    auto *mutable_log = const_cast<VL_LOGINFO *>(log);
    EXPECT_EQ(VLS_loginfo_get_id(log, &value), -249);
    EXPECT_EQ(VLS_loginfo_get_name(log, text), -249);
    EXPECT_EQ(VLS_loginfo_set_name(mutable_log, "a"), -249);
    EXPECT_EQ(VLS_loginfo_get_target_object(log, &value, text, column), -249);
    EXPECT_EQ(VLS_loginfo_set_target_object(mutable_log, 1, "a", ""), -249);
    EXPECT_EQ(VLS_loginfo_get_persistence(log, &value), -249);
    EXPECT_EQ(VLS_loginfo_set_persistence(mutable_log, 1), -249);
    EXPECT_EQ(VLS_loginfo_get_delete_mode(log, &value), -249);
    EXPECT_EQ(VLS_loginfo_set_delete_mode(mutable_log, 1), -249);
  }
  Log valid = make_log();
  EXPECT_EQ(VLS_loginfo_duplicate(&zeroed, valid.get()), -249);
  EXPECT_EQ(VLS_loginfo_duplicate(valid.get(), &zeroed), -249);
  EXPECT_EQ(VLS_loginfo_create(nullptr), -65);
}

TEST(LogFileInfo, DuplicateCopiesTheWholeRecord)
{
  Log source = make_log();
  ASSERT_EQ(VLS_loginfo_set_name(source.get(), "SEL1"), 0);
  source->pool_id = 4;
  std::strcpy(source->idtable_name, "LOGPOOL_4");
  std::strcpy(source->registration.table_name, "ROADS");
  Log target = make_log();
  ASSERT_EQ(VLS_loginfo_duplicate(source.get(), target.get()), 0);
  EXPECT_EQ(std::memcmp(source.get(), target.get(), sizeof(VL_LOGINFO)), 0);
}

} // namespace

} // namespace log_file_info_test
