// The log-file requests against a connection without a database: the
// operations are scripted through the table of entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/log_operations.h"
#include "vlm_channel_records.h"

namespace log_handlers_test
{

namespace
{

using handler_test::Harness;

// What the scripted operations saw, and what they answer.
struct Script {
  std::vector<std::vector<int32_t>> id_calls;
  VL_ERROR_CODE fail_call_status = 0;
  size_t fail_call = SIZE_MAX;
  int32_t most_asked = -1;
  int32_t ids_returned = 0;
  VL_ERROR_CODE status = 0;
  int32_t mode = -1;
  std::string table;
};
Script script;

struct LogHarness : Harness {
  LogHarness()
  {
    script = Script{};
  }
  ~LogHarness()
  {
    SV_log_operations = SV_log_operations_default;
  }
};

VL_ERROR_CODE scripted_id_list(Server_Connection *, VL_LOG, const int32_t *ids, int32_t count)
{
  script.id_calls.emplace_back(ids, ids + count);
  return script.id_calls.size() - 1 == script.fail_call ? script.fail_call_status : 0;
}

VL_ERROR_CODE scripted_get_id_list(Server_Connection *, VL_LOG descriptor, int32_t most,
                                   int32_t *ids, int32_t *count)
{
  script.most_asked = most;
  for (int32_t i = 0; i < script.ids_returned; ++i)
    ids[i] = descriptor * 100 + i;
  *count = script.ids_returned;
  return script.status;
}

void write_ids(CHANLSYS *client, VL_LOG descriptor, const std::vector<int32_t> &ids)
{
  ASSERT_EQ(CH_write_long(client, descriptor), 0);
  ASSERT_EQ(CH_write_long(client, static_cast<int32_t>(ids.size())), 0);
  if (!ids.empty()) {
    ASSERT_EQ(CH_write_fid_array(client, ids.data(), static_cast<int32_t>(ids.size())), 0);
  }
  ASSERT_EQ(CH_write_command(client, 43), 0);
}

TEST(LogRequests, IdListOfCountZeroReadsNoArrayAndAnswersZero)
{
  LogHarness h;
  SV_log_operations.log_id_list = scripted_id_list;
  write_ids(h.client, 7, {});
  EXPECT_EQ(h.run(19), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_TRUE(script.id_calls.empty());
  h.expect_next_command(43);
}

TEST(LogRequests, IdListGoesInOneCallWhenItFitsAndOneIdACallOtherwise)
{
  const struct {
    int32_t max_blob_size;
    size_t fail_call;
    size_t calls;
    VL_ERROR_CODE answer;
  } cases[] = {
      {4096, SIZE_MAX, 1, 0},
      {8, SIZE_MAX, 3, 0}, // the array is larger than the largest blob
      {8, 1, 2, -45},      // after a failed call the rest is read and dropped
  };
  for (const auto &c : cases) {
    for (int32_t code : {19, 159}) {
      LogHarness h;
      h.conn.max_blob_size = c.max_blob_size;
      script.fail_call = c.fail_call;
      script.fail_call_status = -45;
      SV_log_operations.log_id_list = scripted_id_list;
      SV_log_operations.log_delete_id_list = scripted_id_list;
      write_ids(h.client, 7, {11, 12, 13});
      EXPECT_EQ(h.run(code), c.answer);
      EXPECT_EQ(h.read_long(), c.answer);
      ASSERT_EQ(script.id_calls.size(), c.calls) << code;
      if (c.calls == 1)
        EXPECT_EQ(script.id_calls[0], (std::vector<int32_t>{11, 12, 13}));
      else
        EXPECT_EQ(script.id_calls[1], (std::vector<int32_t>{12}));
      h.expect_next_command(43);
    }
  }
}

TEST(LogRequests, NegativeIdCountIsRefused)
{
  LogHarness h;
  SV_log_operations.log_id_list = scripted_id_list;
  ASSERT_EQ(CH_write_long(h.client, 7), 0);
  ASSERT_EQ(CH_write_long(h.client, -2), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(19), -66);
  EXPECT_EQ(h.read_long(), -66);
  EXPECT_TRUE(script.id_calls.empty());
  h.expect_next_command(43);
}

TEST(LogRequests, GetIdListAsksAtMostOneThousandAndAnswersCountAfterZeroAndEnd)
{
  const struct {
    int32_t asked;
    VL_ERROR_CODE status;
    int32_t returned;
    int32_t most_asked;
    bool has_count;
  } cases[] = {
      {5000, 0, 1000, 1000, true},
      {10, -4, 2, 10, true},
      {10, -4, 0, 10, true},
      {10, -45, 0, 10, false},
  };
  for (const auto &c : cases) {
    LogHarness h;
    script.status = c.status;
    script.ids_returned = c.returned;
    SV_log_operations.log_get_id_list = scripted_get_id_list;
    ASSERT_EQ(CH_write_long(h.client, 3), 0);
    ASSERT_EQ(CH_write_long(h.client, c.asked), 0);
    EXPECT_EQ(h.run(158), c.status);
    EXPECT_EQ(script.most_asked, c.most_asked);
    EXPECT_EQ(h.read_long(), c.status);
    if (c.has_count) {
      ASSERT_EQ(h.read_long(), c.returned);
      std::vector<int32_t> ids(c.returned);
      if (c.returned > 0) {
        ASSERT_EQ(CH_read_fid_array(h.client, ids.data(), c.returned), 0);
        EXPECT_EQ(ids.back(), 300 + c.returned - 1);
      }
    }
    EXPECT_EQ(h.waiting(), 0) << c.asked << " " << c.status;
  }
}

VL_ERROR_CODE scripted_open(Server_Connection *, const char *name, char *table, const char *,
                            int32_t mode, int32_t, const char *, VL_LOG *descriptor)
{
  script.mode = mode;
  script.table = table;
  if (mode == 2)
    std::strcpy(table, "PARCELS");
  *descriptor = std::strcmp(name, "missing") == 0 ? 0 : 9;
  return *descriptor == 0 ? -43 : 0;
}

TEST(LogRequests, OpenLogReadsTheTableInModesOneAndThreeAndAnswersItInModeTwo)
{
  {
    LogHarness h;
    SV_log_operations.open_logfile = scripted_open;
    ASSERT_EQ(CH_write_string(h.client, "lf"), 0);
    ASSERT_EQ(CH_write_long(h.client, 2), 0);
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(15), 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_string(), "PARCELS");
    EXPECT_EQ(h.read_long(), 9);
    h.expect_next_command(43);
  }
  for (int32_t mode : {1, 3}) {
    LogHarness h;
    SV_log_operations.open_logfile = scripted_open;
    ASSERT_EQ(CH_write_string(h.client, "lf"), 0);
    ASSERT_EQ(CH_write_long(h.client, mode), 0);
    ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(15), 0);
    EXPECT_EQ(script.table, "ROADS");
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), 9);
    h.expect_next_command(43);
  }
  LogHarness h;
  SV_log_operations.open_logfile = scripted_open;
  ASSERT_EQ(CH_write_string(h.client, "missing"), 0);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  ASSERT_EQ(CH_write_long(h.client, 1), 0);
  EXPECT_EQ(h.run(15), -43);
  EXPECT_EQ(h.read_long(), -43);
  EXPECT_EQ(h.waiting(), 0);
}

VL_ERROR_CODE scripted_sort(Server_Connection *, const char *, const char *, int32_t *count)
{
  *count = 42;
  return script.status;
}

VL_ERROR_CODE scripted_count(Server_Connection *, VL_LOG, int32_t *count)
{
  *count = 42;
  return script.status;
}

TEST(LogRequests, SortAndCountAnswerTheCountAfterZeroOnly)
{
  for (VL_ERROR_CODE status : {0, -43}) {
    for (int32_t code : {33, 34}) {
      LogHarness h;
      script.status = status;
      SV_log_operations.sort_logfile = scripted_sort;
      SV_log_operations.count_logfile = scripted_count;
      ASSERT_EQ(code == 33 ? CH_write_string(h.client, "lf") : CH_write_long(h.client, 4), 0);
      EXPECT_EQ(h.run(code), status);
      EXPECT_EQ(h.read_long(), status);
      if (status == 0) {
        EXPECT_EQ(h.read_long(), 42);
      }
      EXPECT_EQ(h.waiting(), 0) << code;
    }
  }
}

TEST(LogRequests, SetLogTypeOutsidePersistenceIsInvalidAndTouchesNothing)
{
  LogHarness h;
  ASSERT_EQ(CH_write_string(h.client, "lf"), 0);
  ASSERT_EQ(CH_write_long(h.client, 3), 0);
  EXPECT_EQ(h.run(38), -66);
  EXPECT_EQ(h.read_long(), -66);
  EXPECT_EQ(h.conn.error.vlm_error, 0);
}

VL_ERROR_CODE scripted_combine(Server_Connection *, const char *first, const char *second,
                               const char *result, int32_t operation)
{
  script.table = std::string(first) + second + result;
  return operation * 10;
}

TEST(LogRequests, CombineAnswersTheResultCountAsItsStatus)
{
  LogHarness h;
  SV_log_operations.log_combine = scripted_combine;
  for (const char *name : {"a", "b", "c"})
    ASSERT_EQ(CH_write_string(h.client, name), 0);
  ASSERT_EQ(CH_write_long(h.client, 3), 0);
  EXPECT_EQ(h.run(39), 30);
  EXPECT_EQ(h.read_long(), 30);
  EXPECT_EQ(script.table, "abc");
}

VL_ERROR_CODE scripted_create(Server_Connection *, VL_LOGINFO *loginfo)
{
  loginfo->logfile_id = 77;
  return 0;
}

VL_ERROR_CODE scripted_by_owner(Server_Connection *, const char *owner, VL_LOGINFO **list,
                                int32_t *count)
{
  *count = std::strcmp(owner, "NOBODY") == 0 ? 0 : 2;
  *list = *count ? static_cast<VL_LOGINFO *>(calloc(*count, sizeof(VL_LOGINFO))) : nullptr;
  for (int32_t i = 0; i < *count; ++i) {
    std::memcpy((*list)[i].tag, "LoG", 4);
    (*list)[i].logfile_id = i + 1;
  }
  return 0;
}

TEST(LogRequests, CreateAnswersTheRecordAsCreated)
{
  LogHarness h;
  SV_log_operations.log_create = scripted_create;
  VL_LOGINFO sent{};
  std::memcpy(sent.tag, "LoG", 4);
  std::strcpy(sent.logfile_name, "lf");
  ASSERT_EQ(CH_write_logfile(h.client, &sent), 0);
  EXPECT_EQ(h.run(155), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_LOGINFO got{};
  ASSERT_EQ(CH_read_logfile(h.client, &got), 0);
  EXPECT_STREQ(got.logfile_name, "lf");
  EXPECT_EQ(got.logfile_id, 77);
  EXPECT_EQ(h.waiting(), 0);
}

TEST(LogRequests, OwnerListsAnswerTheCountAndTheRecords)
{
  for (const char *owner : {"GIS", "NOBODY"}) {
    LogHarness h;
    SV_log_operations.log_get_by_owner = scripted_by_owner;
    ASSERT_EQ(CH_write_string(h.client, owner), 0);
    EXPECT_EQ(h.run(152), 0);
    EXPECT_EQ(h.read_long(), 0);
    const int32_t count = h.read_long();
    if (count > 0) {
      VL_LOGINFO got[2]{};
      int32_t read = count;
      ASSERT_EQ(CH_read_logfile_list(h.client, got, &read), 0);
      EXPECT_EQ(got[1].logfile_id, 2);
    }
    EXPECT_EQ(h.waiting(), 0) << owner;
  }
}

TEST(LogRequests, EveryLogCodeHasAHandler)
{
  for (int32_t code : {15,  16,  17,  18,  19,  33,  34,  36,  38,  39,  40,  41,
                       150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 192, 193})
    EXPECT_NE(com_func[code], SV_not_implemented) << code;
}

} // namespace

} // namespace log_handlers_test
