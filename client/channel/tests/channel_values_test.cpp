#include "vlm_channel_values.h"
#include "vlm_intercept.h"
#include "vlm_shape.h"

#include "channel_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace channel_values_test
{

namespace
{

// One value that goes out through a write and is checked after its read.
struct Operation {
  const char *name;
  std::function<int(CHANLSYS *)> write;
  std::function<void(CHANLSYS *)> read;
};

const std::string kText = "abc def";
const uint16_t kWide[] = {'w', 0x263a, 'x', 0};
const uint16_t kNoWide[] = {0};
const int16_t kShorts[] = {-3, 0, 32767};
const double kDoubles[] = {1.5, -2.25, 1e300};
const char kUuid[] = "{01234567-89AB-CDEF-0123-456789ABCDEF}";

std::vector<int32_t> ids(int32_t count)
{
  std::vector<int32_t> values(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    values[static_cast<size_t>(i)] = i * 3 - 7;
  return values;
}

std::vector<Operation> value_operations()
{
  std::vector<Operation> ops;
  ops.push_back({"long", [](CHANLSYS *c) { return CH_write_long(c, -123456); },
                 [](CHANLSYS *c) {
                   int32_t v = 0;
                   ASSERT_EQ(CH_read_long(c, &v), 0);
                   EXPECT_EQ(v, -123456);
                 }});
  ops.push_back({"ulong", [](CHANLSYS *c) { return CH_write_ulong(c, 4000000000u); },
                 [](CHANLSYS *c) {
                   uint32_t v = 0;
                   ASSERT_EQ(CH_read_ulong(c, &v), 0);
                   EXPECT_EQ(v, 4000000000u);
                 }});
  ops.push_back({"int64", [](CHANLSYS *c) { return CH_write_int64(c, -(int64_t{1} << 40)); },
                 [](CHANLSYS *c) {
                   int64_t v = 0;
                   ASSERT_EQ(CH_read_int64(c, &v), 0);
                   EXPECT_EQ(v, -(int64_t{1} << 40));
                 }});
  ops.push_back({"float", [](CHANLSYS *c) { return CH_write_float(c, 0.375f); },
                 [](CHANLSYS *c) {
                   float v = 0;
                   ASSERT_EQ(CH_read_float(c, &v), 0);
                   EXPECT_EQ(v, 0.375f);
                 }});
  ops.push_back({"lfloat", [](CHANLSYS *c) { return CH_write_lfloat(c, -1e-300); },
                 [](CHANLSYS *c) {
                   double v = 0;
                   ASSERT_EQ(CH_read_lfloat(c, &v), 0);
                   EXPECT_EQ(v, -1e-300);
                 }});
  ops.push_back({"short", [](CHANLSYS *c) { return CH_write_short(c, -32768); },
                 [](CHANLSYS *c) {
                   int16_t v = 0;
                   ASSERT_EQ(CH_read_short(c, &v), 0);
                   EXPECT_EQ(v, -32768);
                 }});
  ops.push_back({"string", [](CHANLSYS *c) { return CH_write_string(c, kText.c_str()); },
                 [](CHANLSYS *c) {
                   char buffer[CH_STRING_BUFFER_SIZE];
                   ASSERT_EQ(CH_read_string(c, buffer), 0);
                   EXPECT_EQ(std::string(buffer), kText);
                 }});
  for (const char *text : {"dynamic", static_cast<const char *>(nullptr)}) {
    ops.push_back({"dynamic_string",
                   [text](CHANLSYS *c) { return CH_write_dynamic_string(c, text); },
                   [text](CHANLSYS *c) {
                     char *got = reinterpret_cast<char *>(1);
                     ASSERT_EQ(CH_read_dynamic_string(c, &got), 0);
                     if (text == nullptr)
                       EXPECT_EQ(got, nullptr);
                     else
                       EXPECT_STREQ(got, text);
                     free(got);
                   }});
  }
  for (const uint16_t *wide : {kWide, kNoWide}) {
    ops.push_back({"nstring", [wide](CHANLSYS *c) { return CH_write_nstring(c, wide); },
                   [wide](CHANLSYS *c) {
                     uint16_t buffer[8];
                     memset(buffer, 0xff, sizeof buffer);
                     ASSERT_EQ(CH_read_nstring(c, buffer, 8), 0);
                     for (int i = 0;; ++i) {
                       EXPECT_EQ(buffer[i], wide[i]) << i;
                       if (wide[i] == 0)
                         break;
                     }
                   }});
  }
  ops.push_back({"date",
                 [](CHANLSYS *c) {
                   struct tm date {
                   };
                   date.tm_year = 126;
                   date.tm_mon = 11;
                   date.tm_mday = 14;
                   date.tm_hour = 10;
                   return CH_write_date(c, &date);
                 },
                 [](CHANLSYS *c) {
                   struct tm date {
                   };
                   ASSERT_EQ(CH_read_date(c, &date), 0);
                   EXPECT_EQ(date.tm_year, 126);
                   EXPECT_EQ(date.tm_mon, 11);
                   EXPECT_EQ(date.tm_mday, 14);
                   EXPECT_EQ(date.tm_hour, 10);
                 }});
  ops.push_back({"uuid", [](CHANLSYS *c) { return CH_write_uuid(c, kUuid); },
                 [](CHANLSYS *c) {
                   char buffer[CH_UUID_BUFFER_SIZE];
                   ASSERT_EQ(CH_read_uuid(c, buffer), 0);
                   EXPECT_STREQ(buffer, kUuid);
                 }});
  ops.push_back({"envp",
                 [](CHANLSYS *c) {
                   const VL_ENVELOPE e{1, 2, 3.5, 4.5};
                   return CH_write_envp(c, &e);
                 },
                 [](CHANLSYS *c) {
                   VL_ENVELOPE e{};
                   ASSERT_EQ(CH_read_envp(c, &e), 0);
                   EXPECT_EQ(e.minx, 1);
                   EXPECT_EQ(e.maxy, 4.5);
                 }});
  ops.push_back({"compressed_feature",
                 [](CHANLSYS *c) {
                   VL_SHAPE shape{};
                   shape.geometry.reserved[1] = 42;
                   return CH_write_compressed_feature(c, &shape);
                 },
                 [](CHANLSYS *c) {
                   VL_SHAPE shape{};
                   ASSERT_EQ(CH_read_compressed_feature(c, &shape), 0);
                   EXPECT_EQ(shape.geometry.reserved[1], 42u);
                   free(shape.compressed);
                 }});
  ops.push_back({"block", [](CHANLSYS *c) { return CH_write_block(c, "12345", 5); },
                 [](CHANLSYS *c) {
                   char buffer[6] = "";
                   ASSERT_EQ(CH_read_block(c, buffer, 5), 0);
                   EXPECT_STREQ(buffer, "12345");
                 }});
  ops.push_back({"lfloat_array", [](CHANLSYS *c) { return CH_write_lfloat_array(c, kDoubles, 3); },
                 [](CHANLSYS *c) {
                   double got[3] = {};
                   ASSERT_EQ(CH_read_lfloat_array(c, got, 3), 0);
                   EXPECT_EQ(memcmp(got, kDoubles, sizeof got), 0);
                 }});
  ops.push_back({"short_array", [](CHANLSYS *c) { return CH_write_short_array(c, 3, kShorts); },
                 [](CHANLSYS *c) {
                   int16_t got[5] = {};
                   int16_t count = 5;
                   ASSERT_EQ(CH_read_short_array(c, &count, got), 0);
                   ASSERT_EQ(count, 3);
                   EXPECT_EQ(memcmp(got, kShorts, sizeof kShorts), 0);
                 }});
  for (int32_t count : {0, 5}) {
    ops.push_back({"fid_array",
                   [count](CHANLSYS *c) {
                     const std::vector<int32_t> values = ids(count);
                     return CH_write_fid_array(c, values.data(), count);
                   },
                   [count](CHANLSYS *c) {
                     std::vector<int32_t> got(static_cast<size_t>(count) + 1, 99);
                     ASSERT_EQ(CH_read_fid_array(c, got.data(), count), 0);
                     got.pop_back();
                     EXPECT_EQ(got, ids(count));
                   }});
  }
  ops.push_back({"blob",
                 [](CHANLSYS *c) {
                   int rc = CH_write_blob_seg(c, "abcdef", 6, 0);
                   if (rc == 0)
                     rc = CH_write_blob_seg(c, "g", 1, 1);
                   return rc == 0 ? CH_write_blob_end(c, 7, 1) : rc;
                 },
                 [](CHANLSYS *c) {
                   char buffer[16] = "";
                   int32_t length = 0, last = 0;
                   ASSERT_EQ(CH_read_blob_seg(c, buffer, 16, &length, &last), 0);
                   EXPECT_EQ(length, 6);
                   EXPECT_EQ(last, 0);
                   ASSERT_EQ(CH_read_blob_seg(c, buffer + 6, 10, &length, &last), 0);
                   EXPECT_EQ(length, 1);
                   EXPECT_EQ(last, 1);
                   ASSERT_EQ(CH_read_blob_end(c, 7, 1), 0);
                   EXPECT_STREQ(buffer, "abcdefg");
                 }});
  return ops;
}

// A write is logged before its transfer, whatever happens to it; a read
// only after it succeeded, with the value received.
TEST(ChannelValueIntercept, WritesBeforeReadsAfterSuccess)
{
  ChannelPair pair(CH_KIND_SOCKET);
  MemoryLog written(pair.writer, VLS_INTERCEPT_WRITE);
  MemoryLog read(pair.reader, VLS_INTERCEPT_READ | VLS_INTERCEPT_WRITE);
  pair.round_trip([](CHANLSYS *w) { return CH_write_string(w, "hello wire"); },
                  [](CHANLSYS *r) {
                    char buffer[CH_STRING_BUFFER_SIZE];
                    ASSERT_EQ(CH_read_string(r, buffer), 0);
                  });
  EXPECT_NE(written.contents().find("[W]"), std::string::npos);
  EXPECT_NE(written.contents().find("hello wire"), std::string::npos);
  EXPECT_NE(read.contents().find("[R]"), std::string::npos);
  EXPECT_NE(read.contents().find("hello wire"), std::string::npos);

  // The peer is gone: the write still has its entry, the read has none.
  close(pair.sockets[0]);
  pair.sockets[0] = -1;
  const size_t before = read.contents().size();
  int32_t value = 0;
  EXPECT_EQ(CH_read_long(pair.reader, &value), -1);
  EXPECT_EQ(read.contents().size(), before);

  pair.writer->kind = 9; // unknown kind: logged, then refused
  EXPECT_EQ(CH_write_long(pair.writer, 777), -1);
  EXPECT_NE(written.contents().find("777"), std::string::npos);
  pair.writer->kind = CH_KIND_SOCKET;
}

// Passwords travel as strings and never reach the log in the clear.
TEST(ChannelValueIntercept, PasswordsAreMasked)
{
  for (CH_KIND kind : kCarryingKinds) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind);
    MemoryLog written(pair.writer, VLS_INTERCEPT_WRITE);
    MemoryLog read(pair.reader, VLS_INTERCEPT_READ);
    pair.round_trip([](CHANLSYS *w) { return CH_write_password(w, "s3cret!"); },
                    [](CHANLSYS *r) {
                      char buffer[CH_STRING_BUFFER_SIZE];
                      ASSERT_EQ(CH_read_password(r, buffer), 0);
                      EXPECT_STREQ(buffer, "s3cret!");
                    });
    for (const std::string &log : {written.contents(), read.contents()}) {
      EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
      EXPECT_NE(log.find("********"), std::string::npos) << log;
    }
  }
}

// Wide texts carry a 16-bit count: 32766 units and the terminator go,
// one more is refused before anything is sent; the reader keeps the text
// inside its buffer.
TEST(ChannelWideText, CountLimitsAndReaderRoom)
{
  std::vector<uint16_t> text(32767, 'a');
  text.back() = 0;
  ChannelPair pair(CH_KIND_SOCKET);
  pair.round_trip([&](CHANLSYS *w) { return CH_write_nstring(w, text.data()); },
                  [&](CHANLSYS *r) {
                    std::vector<uint16_t> got(32767, 0xffff);
                    ASSERT_EQ(CH_read_nstring(r, got.data(), 32767), 0);
                    EXPECT_EQ(got, text);
                  });
  text.back() = 'a';
  text.push_back(0);
  EXPECT_EQ(CH_write_nstring(pair.writer, text.data()), -1);
  EXPECT_EQ(CH_flush(pair.writer), 0);
  EXPECT_EQ(CH_data_waiting(pair.reader), 0);

  const uint16_t four[] = {'a', 'b', 'c', 0};
  pair.round_trip([&](CHANLSYS *w) { return CH_write_nstring(w, four); },
                  [&](CHANLSYS *r) {
                    uint16_t small[3] = {9, 9, 9};
                    EXPECT_EQ(CH_read_nstring(r, small, 3), -1);
                  });
}

// A text fills the reader's CH_STRING_BUFFER_SIZE buffer on every kind:
// 4096 characters go, one more is refused before anything is sent, and no
// text travels as an empty one.
TEST(ChannelString, ReaderBufferBoundsTheWriter)
{
  const std::string longest(CH_STRING_BUFFER_SIZE - 1, 'x');
  const std::string too_long = longest + "x";
  for (CH_KIND kind : kCarryingKinds) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind);
    pair.round_trip(
        [&](CHANLSYS *w) {
          const int rc = CH_write_string(w, longest.c_str());
          return rc != 0 ? rc : CH_write_string(w, nullptr);
        },
        [&](CHANLSYS *r) {
          char buffer[CH_STRING_BUFFER_SIZE];
          ASSERT_EQ(CH_read_string(r, buffer), 0);
          EXPECT_EQ(std::string(buffer), longest);
          memset(buffer, 'z', sizeof buffer);
          ASSERT_EQ(CH_read_string(r, buffer), 0);
          EXPECT_STREQ(buffer, "");
        });
    if (kind == CH_KIND_MEMORY)
      continue; // an in-process write waits for a reader
    EXPECT_EQ(CH_write_string(pair.writer, too_long.c_str()), -1);
    EXPECT_EQ(CH_write_password(pair.writer, too_long.c_str()), -1);
    ASSERT_EQ(CH_flush(pair.writer), 0);
    EXPECT_EQ(CH_data_waiting(pair.reader), 0);
  }
}

using Setting = std::tuple<CH_KIND, int32_t, bool>;

class ChannelValues : public testing::TestWithParam<Setting>
{
};

TEST_P(ChannelValues, EveryValueRoundTrips)
{
  const auto [kind, release, vlm30] = GetParam();
  const std::vector<Operation> ops = value_operations();
  ChannelPair pair(kind, release, vlm30 ? 1 : 0);
  pair.round_trip(
      [&](CHANLSYS *w) {
        for (const Operation &op : ops)
          if (const int status = op.write(w); status != 0)
            return status;
        return 0;
      },
      [&](CHANLSYS *r) {
        for (const Operation &op : ops) {
          SCOPED_TRACE(op.name);
          op.read(r);
          if (testing::Test::HasFatalFailure())
            return;
        }
      });
}

// Feature ids: XDR peers above 83001 take them in chunks of 32000, so more
// than 32000 ids go only to them; native channels always use the plain
// form, which has no such limit.
TEST(ChannelFidForms, ChunkedOnlyForLaterXdrPeers)
{
  struct Case {
    CH_KIND kind;
    int32_t release;
    bool passes;
  } cases[] = {{CH_KIND_XDR, 0, false},      {CH_KIND_XDR, 83001, false},
               {CH_KIND_XDR, 83002, true},   {CH_KIND_XDR, 91003, true},
               {CH_KIND_SOCKET, 0, true},    {CH_KIND_SOCKET, 91003, true},
               {CH_KIND_MEMORY, 83001, true}};
  const std::vector<int32_t> values = ids(32001);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(kind_name(c.kind)) + " " + std::to_string(c.release));
    ChannelPair pair(c.kind, c.release);
    if (!c.passes) {
      EXPECT_EQ(CH_write_fid_array(pair.writer, values.data(), 32001), -1);
      continue;
    }
    pair.round_trip([&](CHANLSYS *w) { return CH_write_fid_array(w, values.data(), 32001); },
                    [&](CHANLSYS *r) {
                      std::vector<int32_t> got(32001);
                      ASSERT_EQ(CH_read_fid_array(r, got.data(), 32001), 0);
                      EXPECT_EQ(got, values);
                    });
  }
}

// An empty chunked array sends nothing at all; the plain form sends its
// count.
TEST(ChannelFidForms, EmptyArrayByForm)
{
  for (int32_t release : {83001, 83002}) {
    ChannelPair pair(CH_KIND_XDR, release);
    ASSERT_EQ(CH_write_fid_array(pair.writer, nullptr, 0), 0);
    ASSERT_EQ(CH_flush(pair.writer), 0);
    EXPECT_EQ(CH_data_waiting(pair.reader) > 0, release == 83001) << release;
  }
}

std::string setting_name(const testing::TestParamInfo<Setting> &info)
{
  return std::string(kind_name(std::get<0>(info.param))) + "_" +
         std::to_string(std::get<1>(info.param)) + (std::get<2>(info.param) ? "_v30" : "");
}

INSTANTIATE_TEST_SUITE_P(Releases, ChannelValues,
                         testing::Combine(testing::ValuesIn(kCarryingKinds),
                                          testing::Values(0, 81199, 81200, 88999, 89000, 89001,
                                                          89002, 91003),
                                          testing::Bool()),
                         setting_name);

} // namespace

} // namespace channel_values_test
