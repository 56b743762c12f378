#include "vlm_native_values.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace native_values_test
{

namespace
{

struct IoDeleter {
  void operator()(SO_IO *io) const
  {
    SO_destroy(io);
  }
};
using Io = std::unique_ptr<SO_IO, IoDeleter>;

/* The end under test writes into a buffered transport; the peer's bytes
 * are checked raw and read back through a second transport. */
struct Link {
  SocketPair pair;
  Io out{SO_create(&pair.near, SO_SEND_SIZE, SO_RECEIVE_SIZE, nullptr)};
  Io in{SO_create(&pair.far, 0, SO_RECEIVE_SIZE, nullptr)};
};

TEST(NativeValues, WireImages)
{
  struct Case {
    const char *name;
    int (*write)(SO_IO *);
    std::string expected;
  };
  const Case cases[] = {
      {"long", [](SO_IO *io) { return SO_write_long(io, -5); }, std::string("\xfb\xff\xff\xff", 4)},
      {"short", [](SO_IO *io) { return SO_write_short(io, 0x0102); }, std::string("\2\1", 2)},
      {"string", [](SO_IO *io) { return SO_write_string(io, "ab"); },
       std::string("\3\0\0\0ab\0", 7)},
      {"empty string", [](SO_IO *io) { return SO_write_string(io, ""); }, std::string(4, '\0')},
      {"null dynamic", [](SO_IO *io) { return SO_write_dynamic_string(io, nullptr); },
       std::string(4, '\0')},
      {"short array",
       [](SO_IO *io) {
         const int16_t values[] = {7, -1};
         return SO_write_short_array(io, 2, values);
       },
       std::string("\2\0\7\0\xff\xff", 6)},
      {"blob segment", [](SO_IO *io) { return SO_write_blob_seg(io, "xyz", 3, 1); },
       std::string("\3\0\0\0\1\0\0\0xyz", 11)},
  };
  for (const Case &c : cases) {
    Link link;
    ASSERT_EQ(c.write(link.out.get()), 0) << c.name;
    ASSERT_EQ(SO_flush(link.out.get()), 0);
    EXPECT_EQ(link.pair.receive_at_far(c.expected.size()), c.expected) << c.name;
    EXPECT_EQ(link.pair.at_far(), 0) << c.name;
  }
}

TEST(NativeValues, RoundTrip)
{
  Link link;
  struct tm date{};
  date.tm_hour = 23;
  date.tm_isdst = 1;
  const double doubles[] = {0.5, -1e10};
  ASSERT_EQ(SO_write_int64(link.out.get(), INT64_MIN + 1), 0);
  ASSERT_EQ(SO_write_dynamic_string(link.out.get(), "name = 'x'"), 0);
  ASSERT_EQ(SO_write_date(link.out.get(), &date), 0);
  ASSERT_EQ(SO_write_uuid(link.out.get(), "{01234567-89AB-CDEF-0123-456789ABCDEF}"), 0);
  ASSERT_EQ(SO_write_lfloat_array(link.out.get(), doubles, 2), 0);
  ASSERT_EQ(SO_flush(link.out.get()), 0);

  int64_t big = 0;
  char *text = nullptr;
  struct tm date_in;
  std::memset(&date_in, 0x7f, sizeof date_in);
  char uuid[VLS_NATIVE_UUID_LENGTH + 1];
  double doubles_in[2] = {};
  ASSERT_EQ(SO_read_int64(link.in.get(), &big), 0);
  ASSERT_EQ(SO_read_dynamic_string(link.in.get(), &text), 0);
  ASSERT_EQ(SO_read_date(link.in.get(), &date_in), 0);
  ASSERT_EQ(SO_read_uuid(link.in.get(), uuid), 0);
  ASSERT_EQ(SO_read_lfloat_array(link.in.get(), doubles_in, 2), 0);
  EXPECT_EQ(big, INT64_MIN + 1);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "name = 'x'");
  std::free(text);
  EXPECT_EQ(date_in.tm_hour, 23);
  EXPECT_EQ(date_in.tm_isdst, 1);
  EXPECT_EQ(date_in.tm_zone, nullptr);
  EXPECT_STREQ(uuid, "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(doubles_in[1], -1e10);
}

/* Lengths and counts come from the peer: one that does not fit fails
 * before anything is stored or allocated. */
TEST(NativeValues, PeerLengthsAreBounded)
{
  struct Case {
    const char *name;
    std::string wire;
    int (*read)(SO_IO *);
  };
  const Case cases[] = {
      {"string", std::string("\x02\x10\0\0", 4),
       [](SO_IO *io) {
         char buffer[VLS_NATIVE_MAX_STRING + 1];
         return SO_read_string(io, buffer);
       }},
      {"negative string", std::string("\xff\xff\xff\xff", 4),
       [](SO_IO *io) {
         char buffer[VLS_NATIVE_MAX_STRING + 1];
         return SO_read_string(io, buffer);
       }},
      {"dynamic string", std::string("\xff\xff\xff\x7f", 4),
       [](SO_IO *io) {
         char *text = nullptr;
         int rc = SO_read_dynamic_string(io, &text);
         EXPECT_EQ(text, nullptr);
         return rc;
       }},
      {"short array", std::string("\3\0", 2),
       [](SO_IO *io) {
         int16_t values[2];
         int16_t count = 2;
         return SO_read_short_array(io, &count, values);
       }},
      {"blob segment", std::string("\x09\0\0\0\0\0\0\0", 8),
       [](SO_IO *io) {
         char buffer[8];
         int32_t length = 0, last = 0;
         return SO_read_blob_seg(io, buffer, 8, &length, &last);
       }},
  };
  for (const Case &c : cases) {
    Link link;
    link.pair.send_from_far(c.wire);
    Io near{SO_create(&link.pair.near, 0, 0, nullptr)};
    EXPECT_EQ(c.read(near.get()), -1) << c.name;
  }
}

/* A text the peer's string reader would refuse never leaves: the write
 * fails before any byte, so the stream stays in step. */
TEST(NativeValues, StringWriterKeepsToTheReadersLimit)
{
  Link link;
  const std::string longest(VLS_NATIVE_MAX_STRING, 'a');
  const std::string too_long(VLS_NATIVE_MAX_STRING + 1, 'b');
  EXPECT_EQ(SO_write_string(link.out.get(), too_long.c_str()), -1);
  ASSERT_EQ(SO_write_string(link.out.get(), longest.c_str()), 0);
  ASSERT_EQ(SO_write_dynamic_string(link.out.get(), too_long.c_str()), 0);
  ASSERT_EQ(SO_flush(link.out.get()), 0);
  char buffer[VLS_NATIVE_MAX_STRING + 1];
  ASSERT_EQ(SO_read_string(link.in.get(), buffer), 0);
  EXPECT_EQ(buffer, longest);
  char *text = nullptr;
  ASSERT_EQ(SO_read_dynamic_string(link.in.get(), &text), 0);
  EXPECT_EQ(std::string(text), too_long);
  std::free(text);
}

TEST(NativeValues, EmptyTextsAndAShortPeer)
{
  Link link;
  ASSERT_EQ(SO_write_string(link.out.get(), ""), 0);
  ASSERT_EQ(SO_write_dynamic_string(link.out.get(), ""), 0);
  ASSERT_EQ(SO_write_short(link.out.get(), 1), 0);
  ASSERT_EQ(SO_flush(link.out.get()), 0);
  shutdown(link.pair.near, SHUT_WR);
  char buffer[VLS_NATIVE_MAX_STRING + 1] = "x";
  char *text = buffer;
  ASSERT_EQ(SO_read_string(link.in.get(), buffer), 0);
  EXPECT_STREQ(buffer, "");
  ASSERT_EQ(SO_read_dynamic_string(link.in.get(), &text), 0);
  EXPECT_EQ(text, nullptr) << "an empty text arrives as null";
  int64_t value = 0;
  EXPECT_EQ(SO_read_int64(link.in.get(), &value), -1) << "2 bytes left for an 8-byte value";
}

} // namespace

} // namespace native_values_test
