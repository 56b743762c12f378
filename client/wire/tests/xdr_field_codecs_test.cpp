#include "vlm_xdrmem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace xdr_field_codecs_test
{

namespace
{

/* A memory stream over its own buffer, starting in decode mode so every
 * write shows that the codec turns it. */
struct Memory {
  std::vector<char> bytes = std::vector<char>(256, '\x55');
  XDR xdrs{};
  Memory()
  {
    xdrmem_create(&xdrs, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
  }
  std::string written()
  {
    return std::string(bytes.data(), xdr_getpos(&xdrs));
  }
  void rewind()
  {
    xdr_setpos(&xdrs, 0);
  }
};

TEST(XdrFieldCodecs, WireFormsAndTurning)
{
  struct Case {
    const char *name;
    int (*write)(XDR *);
    std::string expected;
  };
  const Case cases[] = {
      {"long", [](XDR *x) { return XDRMEM_write_long(x, -5); }, std::string("\xff\xff\xff\xfb", 4)},
      {"short", [](XDR *x) { return XDRMEM_write_short(x, 2); }, std::string("\0\0\0\2", 4)},
      {"int64", [](XDR *x) { return XDRMEM_write_int64(x, 1); }, std::string("\0\0\0\0\0\0\0\1", 8)},
      {"string", [](XDR *x) { return XDRMEM_write_string(x, "abc"); },
       std::string("\0\0\0\3abc\0", 8)},
      {"block", [](XDR *x) { return XDRMEM_write_block(x, "12345", 5); },
       std::string("12345\0\0\0", 8)},
      {"nstring",
       [](XDR *x) {
         const uint16_t units[] = {0x41, 0xffff};
         return XDRMEM_write_nstring(x, 2, units);
       },
       std::string("\0\0\0\x41\0\0\xff\xff", 8)},
  };
  for (const Case &c : cases) {
    Memory m;
    ASSERT_EQ(c.write(&m.xdrs), 0) << c.name;
    EXPECT_EQ(m.xdrs.x_op, XDR_ENCODE) << c.name;
    EXPECT_EQ(m.written(), c.expected) << c.name;
  }
}

TEST(XdrFieldCodecs, ValuesRoundTripOnOneAlternatingStream)
{
  Memory m;
  const char uuid[] = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  struct tm date{};
  date.tm_year = 126;
  date.tm_mday = 14;
  date.tm_isdst = 1;
  ASSERT_EQ(XDRMEM_write_ulong(&m.xdrs, 4000000000u), 0);
  ASSERT_EQ(XDRMEM_write_float(&m.xdrs, 0.5f), 0);
  ASSERT_EQ(XDRMEM_write_lfloat(&m.xdrs, -2.25), 0);
  ASSERT_EQ(XDRMEM_write_uuid(&m.xdrs, uuid), 0);
  ASSERT_EQ(xdr_getpos(&m.xdrs), 4u + 4 + 8 + 40) << "a UUID takes 40 bytes";
  ASSERT_EQ(XDRMEM_write_date(&m.xdrs, &date), 0);
  ASSERT_EQ(XDRMEM_write_block(&m.xdrs, "xyz", 3), 0);
  ASSERT_EQ(XDRMEM_write_long(&m.xdrs, 77), 0);
  u_int end = xdr_getpos(&m.xdrs);

  m.rewind();
  uint32_t ul = 0;
  float f = 0;
  double d = 0;
  char uuid_in[XDRMEM_UUID_LENGTH + 1];
  std::memset(uuid_in, 'x', sizeof uuid_in);
  struct tm date_in;
  std::memset(&date_in, 0x7f, sizeof date_in);
  char block[4] = {'-', '-', '-', '-'};
  int32_t l = 0;
  ASSERT_EQ(XDRMEM_read_ulong(&m.xdrs, &ul), 0);
  EXPECT_EQ(m.xdrs.x_op, XDR_DECODE);
  ASSERT_EQ(XDRMEM_read_float(&m.xdrs, &f), 0);
  ASSERT_EQ(XDRMEM_read_lfloat(&m.xdrs, &d), 0);
  ASSERT_EQ(XDRMEM_read_uuid(&m.xdrs, uuid_in), 0);
  ASSERT_EQ(XDRMEM_read_date(&m.xdrs, &date_in), 0);
  ASSERT_EQ(XDRMEM_read_block(&m.xdrs, block, 3), 0);
  ASSERT_EQ(XDRMEM_read_long(&m.xdrs, &l), 0);
  EXPECT_EQ(xdr_getpos(&m.xdrs), end) << "a 3-byte block consumes its padding";
  EXPECT_EQ(ul, 4000000000u);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_STREQ(uuid_in, uuid);
  EXPECT_EQ(date_in.tm_year, 126);
  EXPECT_EQ(date_in.tm_mday, 14);
  EXPECT_EQ(date_in.tm_isdst, 1);
  EXPECT_EQ(date_in.tm_gmtoff, 0) << "the zone fields are cleared, never taken from the wire";
  EXPECT_EQ(date_in.tm_zone, nullptr);
  EXPECT_EQ(std::string(block, 4), "xyz-");
  EXPECT_EQ(l, 77);
}

TEST(XdrFieldCodecs, StringLongerThanTheLimitIsRefused)
{
  Memory m;
  ASSERT_EQ(XDRMEM_write_ulong(&m.xdrs, XDRMEM_MAX_STRING + 1), 0);
  m.rewind();
  std::vector<char> buffer(XDRMEM_MAX_STRING + 1, 'k');
  EXPECT_EQ(XDRMEM_read_string(&m.xdrs, buffer.data()), -1);
  EXPECT_EQ(buffer[1], 'k') << "nothing is written past a refused length";

  std::string big(XDRMEM_MAX_STRING + 1, 'a');
  EXPECT_EQ(XDRMEM_write_string(&m.xdrs, big.c_str()), -1);
}

TEST(XdrFieldCodecs, FeatureRoundTripAndCapacityBound)
{
  GkSysPoint points[3] = {{1, 2}, {3, 4}, {5, 6}};
  int64_t z[3] = {10, 20, 30};
  GkShape shape{};
  shape.numPoints = 3;
  shape.capacity = 3;
  shape.points = points;
  shape.zValues = z;
  std::vector<char> wire(1024);
  XDR x;
  xdrmem_create(&x, wire.data(), static_cast<u_int>(wire.size()), XDR_ENCODE);
  ASSERT_EQ(XDRMEM_feature(&shape, &x), 0);

  GkSysPoint got_points[3] = {};
  int64_t got_z[3] = {};
  int64_t got_m[3] = {9, 9, 9};
  GkShape got{};
  got.capacity = 3;
  got.points = got_points;
  got.zValues = got_z;
  got.mValues = got_m;
  xdrmem_create(&x, wire.data(), static_cast<u_int>(wire.size()), XDR_DECODE);
  ASSERT_EQ(XDRMEM_feature(&got, &x), 0);
  EXPECT_EQ(got.numPoints, 3);
  EXPECT_EQ(got.points, got_points);
  EXPECT_EQ(got_points[2].x, 5);
  EXPECT_EQ(got_z[1], 20);
  EXPECT_EQ(got_m[0], 0) << "an absent measure array is zeroed";

  GkSysPoint small[2] = {};
  GkShape tight{};
  tight.capacity = 2;
  tight.points = small;
  xdrmem_create(&x, wire.data(), static_cast<u_int>(wire.size()), XDR_DECODE);
  EXPECT_EQ(XDRMEM_feature(&tight, &x), -1);
  EXPECT_EQ(xdr_getpos(&x), 0u) << "a failed decode puts the stream back";
  EXPECT_EQ(tight.points, small);
  EXPECT_EQ(tight.numPoints, 0) << "a refused count must not stay in the shape beside its arrays";
}

} // namespace

} // namespace xdr_field_codecs_test
