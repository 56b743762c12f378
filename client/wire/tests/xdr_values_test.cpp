#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace xdr_values_test
{

namespace
{

struct StreamDeleter {
  void operator()(XDR *xdrs) const
  {
    XDR_destroy(xdrs, 0);
  }
};
using Stream = std::unique_ptr<XDR, StreamDeleter>;

/* A writing stream on the near end and a reading one on the far end. */
struct Link {
  SocketPair pair;
  Stream out{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  Stream in{XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  void send()
  {
    ASSERT_EQ(XDR_flush(out.get()), 0);
  }
};

TEST(XdrValues, ScalarsAndRecordsRoundTrip)
{
  Link link;
  struct tm date{};
  date.tm_year = 99;
  date.tm_yday = 300;
  VL_ENVELOPE envelope{-1.5, 2.5, 1e300, -0.0};
  ASSERT_EQ(XDR_write_long(link.out.get(), -5), 0);
  ASSERT_EQ(XDR_write_int64(link.out.get(), INT64_MIN), 0);
  ASSERT_EQ(XDR_write_lfloat(link.out.get(), 0.1), 0);
  ASSERT_EQ(XDR_write_string(link.out.get(), "abc"), 0);
  ASSERT_EQ(XDR_write_date(link.out.get(), &date), 0);
  ASSERT_EQ(XDR_write_envp(link.out.get(), &envelope), 0);
  ASSERT_EQ(XDR_write_block(link.out.get(), "12345", 5), 0);
  link.send();

  int32_t l = 0;
  int64_t big = 0;
  double d = 0;
  char text[XDR_MAX_STRING + 1];
  struct tm date_in;
  VL_ENVELOPE envelope_in{};
  char block[5];
  ASSERT_EQ(XDR_read_long(link.in.get(), &l), 0);
  ASSERT_EQ(XDR_read_int64(link.in.get(), &big), 0);
  ASSERT_EQ(XDR_read_lfloat(link.in.get(), &d), 0);
  ASSERT_EQ(XDR_read_string(link.in.get(), text), 0);
  ASSERT_EQ(XDR_read_date(link.in.get(), &date_in), 0);
  ASSERT_EQ(XDR_read_envp(link.in.get(), &envelope_in), 0);
  ASSERT_EQ(XDR_read_block(link.in.get(), block, 5), 0);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_EQ(d, 0.1);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(date_in.tm_year, 99);
  EXPECT_EQ(date_in.tm_yday, 300);
  EXPECT_EQ(std::memcmp(&envelope_in, &envelope, sizeof envelope), 0);
  EXPECT_EQ(std::string(block, 5), "12345");
}

TEST(XdrValues, DynamicStringKeepsNullApartFromEmpty)
{
  Link link;
  ASSERT_EQ(XDR_write_dynamic_string(link.out.get(), nullptr), 0);
  ASSERT_EQ(XDR_write_dynamic_string(link.out.get(), ""), 0);
  ASSERT_EQ(XDR_write_dynamic_string(link.out.get(), "where x = 1"), 0);
  ASSERT_EQ(XDR_write_long(link.out.get(), XDR_MAX_STRING + 2), 0); // a hostile length
  link.send();
  for (const char *expected : {static_cast<const char *>(nullptr), "", "where x = 1"}) {
    char *got = reinterpret_cast<char *>(1);
    ASSERT_EQ(XDR_read_dynamic_string(link.in.get(), &got), 0);
    if (expected) {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, expected);
    } else {
      EXPECT_EQ(got, nullptr);
    }
    std::free(got);
  }
  char *got = nullptr;
  EXPECT_EQ(XDR_read_dynamic_string(link.in.get(), &got), -1);
  EXPECT_EQ(got, nullptr);
}

/* Dynamic strings carry the texts that plain strings cannot: the same
 * lengths as on a native channel, bounded only against a hostile peer. */
TEST(XdrValues, DynamicStringLongerThanAPlainString)
{
  Link link;
  const std::string text(3 * XDR_MAX_STRING, 'q');
  ASSERT_EQ(XDR_write_dynamic_string(link.out.get(), text.c_str()), 0);
  ASSERT_EQ(XDR_write_long(link.out.get(), XDR_MAX_DYNAMIC_STRING + 1), 0);
  link.send();
  char *got = nullptr;
  ASSERT_EQ(XDR_read_dynamic_string(link.in.get(), &got), 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), text);
  std::free(got);
  got = nullptr;
  EXPECT_EQ(XDR_read_dynamic_string(link.in.get(), &got), -1);
  EXPECT_EQ(got, nullptr);
}

TEST(XdrValues, RowIdArraysOverTheLimitGoInChunks)
{
  const int32_t count = XDR_MAX_FID_ARRAY + 1;
  std::vector<int32_t> ids(count);
  for (int32_t i = 0; i < count; ++i)
    ids[i] = i * 3;
  Link link;
  EXPECT_EQ(XDR_write_fid_array(link.out.get(), ids.data(), count), -1);

  std::vector<int32_t> chunk(XDR_MAX_FID_ARRAY, -1);
  int32_t last = -1;
  std::thread writer([&] {
    EXPECT_EQ(XDR_write_fid_array_90(link.out.get(), ids.data(), count), 0);
    EXPECT_EQ(XDR_flush(link.out.get()), 0);
  });
  // Two records: 32000 ids, then 1.
  EXPECT_EQ(XDR_read_fid_array(link.in.get(), chunk.data(), XDR_MAX_FID_ARRAY), 0);
  EXPECT_EQ(XDR_read_fid_array(link.in.get(), &last, 1), 0);
  writer.join();
  EXPECT_EQ(chunk[XDR_MAX_FID_ARRAY - 1], (XDR_MAX_FID_ARRAY - 1) * 3);
  EXPECT_EQ(last, XDR_MAX_FID_ARRAY * 3);
}

TEST(XdrValues, ArrayCountsAboveTheRoomAreRefused)
{
  Link link;
  const int16_t shorts[] = {1, 2, 3};
  const double doubles[] = {1, 2, 3};
  ASSERT_EQ(XDR_write_short_array(link.out.get(), 3, shorts), 0);
  ASSERT_EQ(XDR_write_short_array(link.out.get(), 3, shorts), 0);
  ASSERT_EQ(XDR_write_lfloat_array(link.out.get(), doubles, 3), 0);
  link.send();
  int16_t got[3] = {};
  int16_t room = 3;
  ASSERT_EQ(XDR_read_short_array(link.in.get(), &room, got), 0);
  EXPECT_EQ(room, 3);
  EXPECT_EQ(got[2], 3);
  room = 2;
  EXPECT_EQ(XDR_read_short_array(link.in.get(), &room, got), -1);
  ASSERT_EQ(XDR_skip_record(link.in.get()), 0);
  double small[2] = {};
  EXPECT_EQ(XDR_read_lfloat_array(link.in.get(), small, 2), -1);
}

/* Both sides know the count of a double array: a peer that sends fewer
 * values than asked for fails the read instead of leaving cells unset. */
TEST(XdrValues, DoubleArrayNeedsExactlyTheCount)
{
  Link link;
  const double doubles[] = {1.5, -2.5, 3.5};
  ASSERT_EQ(XDR_write_lfloat_array(link.out.get(), doubles, 2), 0);
  ASSERT_EQ(XDR_write_lfloat_array(link.out.get(), doubles, 3), 0);
  link.send();
  double got[3] = {};
  ASSERT_EQ(XDR_read_lfloat_array(link.in.get(), got, 3), -1);
  ASSERT_EQ(XDR_skip_record(link.in.get()), 0);
  ASSERT_EQ(XDR_read_lfloat_array(link.in.get(), got, 3), 0);
  EXPECT_EQ(std::memcmp(got, doubles, sizeof got), 0);
}

TEST(XdrValues, BlobSegmentsFormOnePaddedRecord)
{
  Link link;
  ASSERT_EQ(XDR_write_blob_seg(link.out.get(), "abcdef", 6, 0), 0);
  ASSERT_EQ(XDR_write_blob_seg(link.out.get(), "ghij", 4, 1), 0);
  ASSERT_EQ(XDR_write_blob_end(link.out.get(), 10, 1), 0);
  const std::string wire("\x80\0\0\x1c"
                         "\0\0\0\6\0\0\0\0abcdef"
                         "\0\0\0\4\0\0\0\1ghij\0\0",
                         32);
  EXPECT_EQ(link.pair.receive_at_far(wire.size()), wire);

  link.pair.send_from_far(wire);
  char buffer[8];
  int32_t length = 0;
  int32_t last = 0;
  Stream reader{XDR_create(&link.pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  EXPECT_EQ(XDR_read_blob_seg(reader.get(), buffer, 8, &length, &last), 0);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(XDR_read_blob_seg(reader.get(), buffer + 6, 2, &length, &last), -1)
      << "a segment longer than the room is refused";
}

/* An object ended without a flush leaves its record open; the next value
 * still starts a record of its own, so a reader that skips the rest of the
 * object's record does not lose it. */
TEST(XdrValues, ValueAfterAnUnflushedBlobEndIsItsOwnRecord)
{
  Link link;
  ASSERT_EQ(XDR_write_blob_seg(link.out.get(), "abc", 3, 1), 0);
  ASSERT_EQ(XDR_write_blob_end(link.out.get(), 3, 0), 0);
  ASSERT_EQ(XDR_write_long(link.out.get(), 5), 0);
  link.send();
  const std::string wire("\x80\0\0\x0c"
                         "\0\0\0\3\0\0\0\1abc\0"
                         "\x80\0\0\4"
                         "\0\0\0\5",
                         24);
  ASSERT_EQ(link.pair.at_far(), static_cast<int>(wire.size()));
  EXPECT_EQ(link.pair.receive_at_far(wire.size()), wire);
}

/* The older server configuration form ends at the paths: the fields after
 * them only travel to peers from the current release on. */
TEST(XdrValues, ServerConfigurationFormFollowsTheRelease)
{
  Link link;
  VL_SERVERINFO info{};
  info.Max_connections = 7;
  info.DisableDC = 1;
  for (int32_t release : {89001, 89002})
    ASSERT_EQ(XDR_write_serverConfig(link.out.get(), release, &info), 0);
  link.send();
  for (int32_t release : {89001, 89002}) {
    VL_SERVERINFO got{};
    ASSERT_EQ(XDR_read_serverConfig(link.in.get(), release, &got), 0);
    EXPECT_EQ(got.Max_connections, 7);
    EXPECT_EQ(got.DisableDC, release == 89002 ? 1 : 0) << release;
  }
  EXPECT_EQ(XDR_data_waiting(link.in.get()), 0);
}

} // namespace

} // namespace xdr_values_test
