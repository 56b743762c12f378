// The fake worker itself: it checks what the client sends in every wire
// form, keeps the raw bytes of each request, and stalls, closes or
// complains as scripted.
#include "fake_worker.h"
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_request.h"

#include <gtest/gtest.h>

namespace fake_worker_test
{

namespace
{

using fake::Kind;

std::string bytes_of(std::initializer_list<int> values)
{
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

class EveryKind : public ::testing::TestWithParam<CH_KIND>
{
};

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY),
                         [](const auto &info) {
                           return info.param == CH_KIND_SOCKET ? std::string("native")
                                  : info.param == CH_KIND_XDR  ? std::string("xdr")
                                                               : std::string("memory");
                         });

TEST_P(EveryKind, ChecksEveryValueKindAndAnswers)
{
  fake::Step step;
  step.code = 77;
  step.reads = {fake::Long(-5),         fake::ULong(4000000000u),
                fake::Short(-2),        fake::Int64(1LL << 40),
                fake::Float(1.5f),      fake::Double(-2.25),
                fake::String("abc"),    fake::Password("pw"),
                fake::NullString(),     fake::Block("\x01\x02\x03\x04"),
                fake::Any(Kind::String)};
  step.answer = {fake::Long(0), fake::String("done")};
  TestConnection c(GetParam(), {step});
  CHANLSYS *ch = c->channel;
  ASSERT_EQ(VLS_srvr_command(ch, 77), 0);
  EXPECT_EQ(CH_write_long(ch, -5), 0);
  EXPECT_EQ(CH_write_ulong(ch, 4000000000u), 0);
  EXPECT_EQ(CH_write_short(ch, -2), 0);
  EXPECT_EQ(CH_write_int64(ch, 1LL << 40), 0);
  EXPECT_EQ(CH_write_float(ch, 1.5f), 0);
  EXPECT_EQ(CH_write_lfloat(ch, -2.25), 0);
  EXPECT_EQ(CH_write_string(ch, "abc"), 0);
  EXPECT_EQ(CH_write_password(ch, "pw"), 0);
  EXPECT_EQ(CH_write_dynamic_string(ch, nullptr), 0);
  EXPECT_EQ(CH_write_block(ch, "\x01\x02\x03\x04", 4), 0);
  EXPECT_EQ(CH_write_string(ch, "whatever"), 0);
  int32_t status = -1;
  ASSERT_EQ(CH_read_long(ch, &status), 0);
  EXPECT_EQ(status, 0);
  char text[CH_STRING_BUFFER_SIZE];
  ASSERT_EQ(CH_read_string(ch, text), 0);
  EXPECT_STREQ(text, "done");
  c.free();
  ASSERT_TRUE(c.worker->wait_until_done());
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  EXPECT_EQ(c.worker->count(77), 1);
  EXPECT_EQ(c.worker->count(23), 1); // the free's Shutdown
  EXPECT_EQ(c.worker->steps_left(), 0);
  EXPECT_EQ(c.worker->requests()[0].values.back().bytes, "whatever");
}

TEST_P(EveryKind, ReportsWrongCodesAndValues)
{
  fake::Step step;
  step.code = 5;
  step.reads = {fake::Long(1)};
  TestConnection c(GetParam(), {step, step});
  CHANLSYS *ch = c->channel;
  ASSERT_EQ(VLS_srvr_command(ch, 5), 0);
  ASSERT_EQ(CH_write_long(ch, 2), 0);
  ASSERT_EQ(CH_flush(ch), 0);
  ASSERT_EQ(VLS_srvr_command(ch, 6), 0);
  ASSERT_EQ(CH_flush(ch), 0);
  ASSERT_TRUE(c.worker->wait_until_done());
  const auto failures = c.worker->failures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0], "step 0: read long 2, expected long 1");
  EXPECT_EQ(failures[1], "step 1: command 6 instead of 5");
  EXPECT_EQ(c.worker->steps_left(), 1);
}

TEST(FakeWorker, KeepsEachRequestsBytesInBothSocketForms)
{
  struct Case {
    CH_KIND kind;
    std::string first, second;
  };
  // Code 218 with 89003, then code 1 with -25. Native: host order;
  // XDR: each value a record of its own behind a last-fragment mark.
  const Case cases[] = {
      {CH_KIND_SOCKET, bytes_of({0xDA, 0, 0, 0, 0xAB, 0x5B, 0x01, 0}),
       bytes_of({1, 0, 0, 0, 0xE7, 0xFF, 0xFF, 0xFF})},
      {CH_KIND_XDR, bytes_of({0x80, 0, 0, 4, 0, 0, 0, 0xDA, 0x80, 0, 0, 4, 0, 0x01, 0x5B, 0xAB}),
       bytes_of({0x80, 0, 0, 4, 0, 0, 0, 1, 0x80, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xE7})},
  };
  for (const Case &test : cases) {
    const fake::Step tell = fake::request(218, {fake::Long(89003)});
    const fake::Step second = fake::request(1, {fake::Long(-25)}, {fake::Long(0)});
    TestConnection c(test.kind, {tell, second});
    CHANLSYS *ch = c->channel;
    // The first goes without an answer, so both requests arrive together.
    ASSERT_EQ(VLS_srvr_command(ch, 218), 0);
    ASSERT_EQ(CH_write_long(ch, 89003), 0);
    ASSERT_EQ(VLS_srvr_command(ch, 1), 0);
    ASSERT_EQ(CH_write_long(ch, -25), 0);
    int32_t status = -1;
    ASSERT_EQ(CH_read_long(ch, &status), 0);
    const auto requests = c.worker->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].raw, test.first) << test.kind;
    EXPECT_EQ(requests[1].raw, test.second) << test.kind;
  }
}

TEST(FakeWorker, StallsUntilReleasedAndClosesWhenScripted)
{
  const fake::Step stall = fake::request(9, {}, {fake::Long(0)}, fake::End::Stall);
  const fake::Step close = fake::request(10, {}, {}, fake::End::Close);
  TestConnection c(CH_KIND_SOCKET, {stall, close});
  CHANLSYS *ch = c->channel;
  ASSERT_EQ(VLS_srvr_command(ch, 9), 0);
  ASSERT_EQ(CH_flush(ch), 0);
  ASSERT_TRUE(c.worker->wait_for_stall());
  c.worker->release_stall();
  int32_t status = -1;
  ASSERT_EQ(CH_read_long(ch, &status), 0);
  ASSERT_EQ(VLS_srvr_command(ch, 10), 0);
  EXPECT_NE(CH_read_long(ch, &status), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(FakeWorker, UnscriptedRequestIsAFailure)
{
  TestConnection c(CH_KIND_SOCKET, {});
  ASSERT_EQ(VLS_srvr_command(c->channel, 44), 0);
  ASSERT_EQ(CH_flush(c->channel), 0);
  ASSERT_TRUE(c.worker->wait_until_done());
  EXPECT_EQ(c.worker->failures(), std::vector<std::string>{"unscripted request 44"});
}

} // namespace

} // namespace fake_worker_test
