#include "vlm_errlog.h"
#include "vlm_xdrbuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace xdr_buffered_stream_test
{

namespace
{

/* The file behind a stream: what was written, what is read, and the calls. */
struct Volume {
  std::string data;
  size_t read_at = 0;
  int max_read = 1 << 30; // largest piece one read hands back
  std::vector<int> writes;
  int end_marks = 0;
  bool fail_writes = false;
};

int write_cb(void *context, char *buffer, int length)
{
  auto *v = static_cast<Volume *>(context);
  if (!buffer && length == -1) {
    ++v->end_marks;
    return 0;
  }
  if (v->fail_writes)
    return 0;
  v->writes.push_back(length);
  v->data.append(buffer, static_cast<size_t>(length));
  return length;
}

int read_cb(void *context, char *buffer, int length)
{
  auto *v = static_cast<Volume *>(context);
  if (!buffer && length == -1) {
    ++v->end_marks;
    return 0;
  }
  size_t left = v->data.size() - v->read_at;
  size_t n = std::min({left, static_cast<size_t>(length), static_cast<size_t>(v->max_read)});
  std::memcpy(buffer, v->data.data() + v->read_at, n);
  v->read_at += n;
  return static_cast<int>(n);
}

XDRBUF *encoder(Volume &v, int size = 4096)
{
  XDRBUF *h = nullptr;
  EXPECT_EQ(XDRBUF_create(&h, size, XDRBUF_ENCODE, &v, nullptr, write_cb, 0), 0);
  return h;
}

XDRBUF *decoder(Volume &v, int size = 4096)
{
  XDRBUF *h = nullptr;
  EXPECT_EQ(XDRBUF_create(&h, size, XDRBUF_DECODE, &v, read_cb, nullptr, 0), 0);
  return h;
}

TEST(XdrBufferedStream, CreateChecksItsArguments)
{
  struct Case {
    int size, mode;
    bool read, write;
    int expected;
  };
  const Case cases[] = {
      {1, XDRBUF_ENCODE, false, true, 0},      {5000, XDRBUF_ENCODE, false, true, 0},
      {-100, XDRBUF_DECODE, true, false, 0},   {0, XDRBUF_ENCODE, false, true, -66},
      {-63, XDRBUF_ENCODE, false, true, -66},  {4096, 2, true, true, -66},
      {4096, XDRBUF_ENCODE, true, false, -65}, {4096, XDRBUF_DECODE, false, true, -65},
  };
  Volume v;
  for (const Case &c : cases) {
    XDRBUF *h = nullptr;
    EXPECT_EQ(XDRBUF_create(&h, c.size, c.mode, &v, c.read ? read_cb : nullptr,
                            c.write ? write_cb : nullptr, 0),
              c.expected)
        << c.size << " " << c.mode;
    if (h) {
      EXPECT_EQ(XDRBUF_destroy(h), 0);
    }
  }
  EXPECT_EQ(XDRBUF_create(nullptr, 4096, XDRBUF_ENCODE, &v, nullptr, write_cb, 0), -65);
}

/* The buffer size shows in when an encoder first flushes: at three
 * quarters of the size plus 3. */
TEST(XdrBufferedStream, SizeRoundingShowsInTheFlushPoint)
{
  struct Case {
    int size;
    size_t first_flush;
  };
  for (const Case &c : {Case{1, 3076}, Case{5000, 3756}, Case{-100, 80}}) {
    Volume v;
    XDRBUF *h = encoder(v, c.size);
    int32_t value = 7;
    size_t written = 0;
    while (v.writes.empty()) {
      ASSERT_TRUE(XDRBUF_int(h, &value));
      written += 4;
    }
    EXPECT_EQ(written, c.first_flush) << c.size;
    EXPECT_EQ(v.writes[0], static_cast<int>(c.first_flush));
    EXPECT_EQ(XDRBUF_destroy(h), 0);
  }
}

TEST(XdrBufferedStream, ValuesRoundTripThroughSmallBuffersAndShortReads)
{
  Volume v;
  XDRBUF *out = encoder(v, -64);
  char text_buffer[] = "a string longer than the sixty-four byte buffer it passes through";
  char *text = text_buffer;
  char blob[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 20; ++i) {
    double d = i * 1.5;
    int64_t big = INT64_C(1) << (40 + i % 20);
    int16_t s = static_cast<int16_t>(-i);
    bool_t b = i * 3;
    ASSERT_TRUE(XDRBUF_double(out, &d));
    ASSERT_TRUE(XDRBUF_int64(out, &big));
    ASSERT_TRUE(XDRBUF_short(out, &s));
    ASSERT_TRUE(XDRBUF_bool(out, &b));
    ASSERT_TRUE(XDRBUF_string(out, &text, 200));
    ASSERT_TRUE(XDRBUF_opaque(out, blob, sizeof blob));
  }
  ASSERT_EQ(XDRBUF_destroy(out), 0);
  EXPECT_EQ(v.end_marks, 1);

  v.max_read = 7;
  XDRBUF *in = decoder(v, -64);
  for (int i = 0; i < 20; ++i) {
    double d = 0;
    int64_t big = 0;
    int16_t s = 0;
    bool_t b = 5;
    char got[201];
    char *gp = got;
    char blob_in[12];
    std::memset(blob_in, 0x55, sizeof blob_in);
    ASSERT_TRUE(XDRBUF_double(in, &d));
    ASSERT_TRUE(XDRBUF_int64(in, &big));
    ASSERT_TRUE(XDRBUF_short(in, &s));
    ASSERT_TRUE(XDRBUF_bool(in, &b));
    ASSERT_TRUE(XDRBUF_string(in, &gp, 200));
    ASSERT_TRUE(XDRBUF_opaque(in, blob_in, sizeof blob));
    EXPECT_EQ(d, i * 1.5);
    EXPECT_EQ(big, INT64_C(1) << (40 + i % 20));
    EXPECT_EQ(s, -i);
    EXPECT_EQ(b, i == 0 ? 0 : 1);
    EXPECT_STREQ(got, text_buffer);
    EXPECT_EQ(std::memcmp(blob_in, blob, sizeof blob), 0);
    EXPECT_EQ(blob_in[10], 0x55) << "padding must not land past the count";
  }
  int32_t extra = 0;
  EXPECT_FALSE(XDRBUF_int(in, &extra)) << "a read callback returning 0 fails the decode";
  EXPECT_EQ(XDRBUF_destroy(in), 0);
}

/* A volume that hands back whole words but never fills the buffer leaves
 * a 4-byte tail of room; an 8-byte value must still decode across it. */
TEST(XdrBufferedStream, WideValueDecodesWhenLessRoomThanItsWidthIsLeft)
{
  Volume v;
  XDRBUF *out = encoder(v, -64);
  for (int32_t i = 0; i < 15; ++i)
    ASSERT_TRUE(XDRBUF_long(out, &i));
  double d = -0.25;
  int64_t big = INT64_MIN + 7;
  ASSERT_TRUE(XDRBUF_double(out, &d));
  ASSERT_TRUE(XDRBUF_int64(out, &big));
  ASSERT_EQ(XDRBUF_destroy(out), 0);

  v.max_read = 60;
  XDRBUF *in = decoder(v, -64);
  for (int32_t i = 0; i < 15; ++i) {
    int32_t got = -1;
    ASSERT_TRUE(XDRBUF_long(in, &got));
    EXPECT_EQ(got, i);
  }
  double d_in = 0;
  int64_t big_in = 0;
  ASSERT_TRUE(XDRBUF_double(in, &d_in));
  ASSERT_TRUE(XDRBUF_int64(in, &big_in));
  EXPECT_EQ(d_in, -0.25);
  EXPECT_EQ(big_in, INT64_MIN + 7);
  EXPECT_EQ(XDRBUF_destroy(in), 0);
}

/* The bytes a plain memory stream gives for a string. */
std::string reference(const std::string &text)
{
  std::vector<char> out(text.size() + 8);
  XDR x;
  xdrmem_create(&x, out.data(), static_cast<u_int>(out.size()), XDR_ENCODE);
  char *p = const_cast<char *>(text.c_str());
  EXPECT_TRUE(xdr_string(&x, &p, 1000));
  return std::string(out.data(), xdr_getpos(&x));
}

/* A string written when the room runs short, or longer than the buffer,
 * goes out in pieces; the bytes on the volume equal the one-piece form. */
TEST(XdrBufferedStream, StringSplitAcrossFlushesIsByteIdentical)
{
  EXPECT_EQ(reference("hello"), std::string("\0\0\0\5hello\0\0\0", 12));
  for (const std::string &text : {std::string("hello, world!"), std::string(150, 'q')}) {
    Volume v;
    XDRBUF *h = encoder(v, -64);
    int32_t filler = -1;
    for (int i = 0; i < 12; ++i) // 48 of 64 bytes, below the flush point
      ASSERT_TRUE(XDRBUF_int(h, &filler));
    ASSERT_TRUE(v.writes.empty());
    char *p = const_cast<char *>(text.c_str());
    ASSERT_TRUE(XDRBUF_string(h, &p, 1000));
    ASSERT_EQ(XDRBUF_destroy(h), 0);
    EXPECT_GE(v.writes.size(), 2u);
    EXPECT_EQ(v.data.substr(48), reference(text)) << text;
  }
}

TEST(XdrBufferedStream, DecodedStringLongerThanTheMaximumFailsEmpty)
{
  Volume v;
  v.data = std::string("\0\0\0\x0a"
                       "abcdefghij\0\0",
                       16);
  struct Case {
    uint32_t maximum;
    bool ok;
  };
  for (Case c : {Case{12, true}, Case{14, true}, Case{10, true}, Case{9, false}}) {
    v.read_at = 0;
    XDRBUF *h = decoder(v);
    std::vector<char> buffer(c.maximum + 1, 'x');
    char *p = buffer.data();
    EXPECT_EQ(XDRBUF_string(h, &p, c.maximum), c.ok ? TRUE : FALSE) << c.maximum;
    EXPECT_STREQ(buffer.data(), c.ok ? "abcdefghij" : "");
    EXPECT_EQ(XDRBUF_destroy(h), 0);
  }
}

// A volume of strings that are all too long, read string after string:
// a bounded number of lines on standard error, whatever the count.
TEST(XdrBufferedStream, OverlongStringsDoNotFloodStandardError)
{
  Volume v;
  for (int i = 0; i < 500; ++i)
    v.data += std::string("\0\0\0\x0a"
                          "abcdefghij\0\0",
                          16);
  XDRBUF *h = decoder(v);
  char buffer[4];
  testing::internal::CaptureStderr();
  for (int i = 0; i < 500; ++i) {
    char *p = buffer;
    XDRBUF_string(h, &p, 3);
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), VLS_PEER_FAULT_LINES) << printed;
  EXPECT_EQ(XDRBUF_destroy(h), 0);
}

TEST(XdrBufferedStream, FailedFlushKeepsThePendingBytes)
{
  Volume v;
  XDRBUF *h = encoder(v);
  int32_t value = 0x01020304;
  ASSERT_TRUE(XDRBUF_int(h, &value));
  v.fail_writes = true;
  EXPECT_EQ(XDRBUF_flush(h), -1);
  EXPECT_EQ(XDRBUF_destroy(h), -1) << "destroy reports the failed end of file";
  v.fail_writes = false;
  EXPECT_EQ(XDRBUF_destroy(h), 0);
  EXPECT_EQ(v.data, std::string("\1\2\3\4", 4));
}

TEST(XdrBufferedStream, OperationCodeAndTrash)
{
  Volume v;
  v.data = std::string("\0\0\0\1\0\0\0\2", 8);
  XDRBUF *h = decoder(v);
  int mode = -1;
  EXPECT_EQ(XDRBUF_get_operation_code(h, &mode), 0);
  EXPECT_EQ(mode, XDRBUF_DECODE);
  EXPECT_EQ(XDRBUF_is_decode(h), 1);
  EXPECT_EQ(XDRBUF_is_encode(h), 0);
  uint32_t value = 0;
  ASSERT_TRUE(XDRBUF_u_int(h, &value));
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(XDRBUF_trash(h), 0);
  EXPECT_FALSE(XDRBUF_u_int(h, &value)) << "trashed bytes are gone; the volume is at its end";
  EXPECT_EQ(XDRBUF_destroy(h), 0);
  EXPECT_EQ(v.end_marks, 1);
}

TEST(XdrBufferedStream, MemoryHooksAddFourBytes)
{
  EXPECT_EQ(XDRBUF_mem_alloc(-5), nullptr);
  void *p = XDRBUF_mem_alloc(-4 + 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(XDRBUF_mem_realloc(p, -10), p);
  p = XDRBUF_mem_realloc(p, 100);
  ASSERT_NE(p, nullptr);
  std::memset(p, 0, 104);
  std::free(p);
}

} // namespace

} // namespace xdr_buffered_stream_test
