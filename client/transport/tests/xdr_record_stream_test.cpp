// The record stream's writing side against the system's record stream:
// random sequences of words, byte runs (short, filling the area, many
// areas long) and record ends put the same bytes on the wire, and the
// same bytes have gone out after every step.
#include "transport/xdr_record_parts.h"
#include "transport/xdr_record_stream.h"
#include "vlm_xdr_transport.h"

#include "socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <thread>

namespace xdr_record_stream_test
{

namespace
{

// What has arrived at the peer so far.
std::string take_arrived(const SocketPair &pair)
{
  const int count = pair.at_far();
  return count > 0 ? pair.receive_at_far(static_cast<size_t>(count)) : std::string();
}

struct Streams {
  SocketPair system_pair, our_pair;
  XDR system{}, ours{};
  std::string system_bytes, our_bytes;

  explicit Streams(u_int send_size)
  {
    xdrrec_create(&system, send_size, 4096, &system_pair.near, XDR_socket_read, XDR_socket_write);
    EXPECT_TRUE(xdrrecord::create(&ours, &our_pair.near, send_size, 4096));
    system.x_op = ours.x_op = XDR_ENCODE;
  }
  ~Streams()
  {
    xdr_destroy(&system);
    xdr_destroy(&ours);
  }
  // Runs a step on both and checks what went out.
  template <typename Step> void both(Step step)
  {
    ASSERT_EQ(step(&system), step(&ours));
    system_bytes += take_arrived(system_pair);
    our_bytes += take_arrived(our_pair);
    ASSERT_EQ(our_bytes.size(), system_bytes.size());
  }
};

TEST(XdrRecordStream, RandomWritesPutTheSystemStreamsBytes)
{
  const char *given = std::getenv("VLM_RECORD_SEED"); // repeats a run
  const uint32_t seed =
      given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const u_int sizes[] = {4096, 4000, 256, 100, 50, 1024};
  std::string source(70000, '\0');
  for (char &c : source)
    c = static_cast<char>(random());
  for (int run = 0; run < 40; ++run) {
    const u_int send_size = sizes[random() % std::size(sizes)];
    SCOPED_TRACE("send size " + std::to_string(send_size));
    Streams streams(send_size);
    for (int step = 0; step < 60 && !HasFatalFailure(); ++step) {
      const uint32_t pick = random() % 100;
      if (pick < 45) {
        int32_t value = static_cast<int32_t>(random());
        streams.both([&](XDR *x) { return xdr_int32_t(x, &value) != 0; });
      } else if (pick < 75) {
        // Up to a few areas, sometimes exactly what fills the area.
        const u_int count = random() % 4 == 0 ? send_size - 4 : random() % (4 * send_size + 9);
        streams.both([&](XDR *x) { return xdr_opaque(x, source.data(), count) != 0; });
      } else if (pick < 80) {
        // Many areas long; the peer's socket must hold what goes out.
        const u_int count = 4 * send_size + random() % (12 * send_size);
        streams.both([&](XDR *x) { return XDR_PUTBYTES(x, source.data(), count) != 0; });
      } else if (pick < 95) {
        streams.both([&](XDR *x) {
          return x == &streams.system ? xdrrec_endofrecord(x, FALSE) != 0
                                      : xdrrecord::end_record(x, false);
        });
      } else {
        streams.both([&](XDR *x) {
          return x == &streams.system ? xdrrec_endofrecord(x, TRUE) != 0
                                      : xdrrecord::end_record(x, true);
        });
      }
    }
    streams.both([&](XDR *x) {
      return x == &streams.system ? xdrrec_endofrecord(x, TRUE) != 0
                                  : xdrrecord::end_record(x, true);
    });
    ASSERT_TRUE(streams.our_bytes == streams.system_bytes);
  }
}

// Random records of random fragments read by the system's record stream
// and by this one: the same values and the same failures, value for value.
TEST(XdrRecordStream, RandomReadsTakeWhatTheSystemStreamTakes)
{
  const char *given = std::getenv("VLM_RECORD_SEED");
  const uint32_t seed =
      given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int run = 0; run < 20; ++run) {
    // The stream: records of fragments, now and then an empty or a
    // zero-header fragment.
    std::string wire;
    const int records = 1 + static_cast<int>(random() % 12);
    // Kept below what a socket holds unread.
    for (int r = 0; r < records && wire.size() < 100000; ++r) {
      const int fragments = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < fragments; ++f) {
        const uint32_t length = random() % 10 == 0 ? 0 : random() % (random() % 2 ? 40 : 9000);
        const bool last = f == fragments - 1;
        const uint32_t header = __builtin_bswap32(length | (last ? 0x80000000u : 0));
        wire.append(reinterpret_cast<const char *>(&header), 4);
        for (uint32_t i = 0; i < length; ++i)
          wire.push_back(static_cast<char>(random()));
      }
    }
    SocketPair system_pair, our_pair;
    system_pair.send_from_far(wire);
    our_pair.send_from_far(wire);
    system_pair.close_far();
    our_pair.close_far();
    XDR system{}, ours{};
    xdrrec_create(&system, 4096, 8192, &system_pair.near, XDR_socket_read, XDR_socket_write);
    ASSERT_TRUE(xdrrecord::create(&ours, &our_pair.near, 4096, 8192));
    system.x_op = ours.x_op = XDR_DECODE;
    for (int step = 0; step < 80; ++step) {
      SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
      const uint32_t pick = random() % 10;
      if (pick < 3) {
        ASSERT_EQ(xdrrecord::skip_record(&ours), xdrrec_skiprecord(&system) != 0);
      } else if (pick < 6) {
        int32_t a = 0, b = 0;
        const bool ok = xdr_int32_t(&system, &a) != 0;
        ASSERT_EQ(xdr_int32_t(&ours, &b) != 0, ok);
        ASSERT_EQ(a, b);
      } else {
        const u_int count = random() % (random() % 2 ? 64 : 20000);
        std::string a(count, '\0'), b(count, '\0');
        const bool ok = XDR_GETBYTES(&system, a.data(), count) != 0;
        ASSERT_EQ(XDR_GETBYTES(&ours, b.data(), count) != 0, ok);
        if (ok) {
          ASSERT_TRUE(a == b);
        }
      }
    }
    xdr_destroy(&system);
    xdr_destroy(&ours);
  }
}

// A value of one fragment longer than the longest read arrives whole, and
// the area it came through stays at the longest read and its headers' room.
TEST(XdrRecordStream, ALongValueComesInReadsOfBoundedSize)
{
  SocketPair pair;
  const size_t count = 3 * xdrrecord::Reader::kLongestRead + 12;
  const std::string value = pattern(count, 9);
  const uint32_t header = __builtin_bswap32(static_cast<uint32_t>(count) | 0x80000000u);
  std::thread peer([&] {
    std::string wire(reinterpret_cast<const char *>(&header), 4);
    wire += value;
    for (size_t at = 0; at < wire.size();) {
      const ssize_t put = write(pair.far, wire.data() + at, wire.size() - at);
      if (put <= 0)
        return;
      at += static_cast<size_t>(put);
    }
  });
  xdrrecord::Reader reader;
  ASSERT_TRUE(reader.open(&pair.near, 8192));
  std::string back(count, '\0');
  uint32_t none = 0;
  const bool whole =
      reader.skip_record() && reader.get_bytes(back.data(), static_cast<u_int>(count));
  peer.join();
  ASSERT_TRUE(whole);
  EXPECT_TRUE(back == value);
  EXPECT_LE(reader.area.size(), xdrrecord::Reader::kLongestRead);
  pair.close_far();
  EXPECT_FALSE(reader.get_word(&none)); // the record is over
}

// What the stream writes, it reads back, across fragments and records.
TEST(XdrRecordStream, ReadsWhatItWrote)
{
  SocketPair pair;
  XDR out{}, in{};
  ASSERT_TRUE(xdrrecord::create(&out, &pair.near, 256, 256));
  ASSERT_TRUE(xdrrecord::create(&in, &pair.far, 256, 256));
  out.x_op = XDR_ENCODE;
  in.x_op = XDR_DECODE;
  const std::string block = pattern(1000, 4);
  int32_t first = 7;
  ASSERT_TRUE(xdr_int32_t(&out, &first) && xdrrecord::end_record(&out, false));
  ASSERT_TRUE(xdr_opaque(&out, const_cast<char *>(block.data()), 1000) &&
              xdrrecord::end_record(&out, true));
  int32_t value = 0;
  std::string back(1000, '\0');
  ASSERT_TRUE(xdrrecord::skip_record(&in) && xdr_int32_t(&in, &value));
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(xdrrecord::skip_record(&in) && xdr_opaque(&in, back.data(), 1000));
  EXPECT_TRUE(back == block);
  xdr_destroy(&out);
  xdr_destroy(&in);
}

} // namespace

} // namespace xdr_record_stream_test
