// Requests that announce a large count or length and then end: the
// handler answers the failed read without taking memory for what never
// came, and without going on through the count once the channel has ended.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "handler_harness.h"
#include "vlm_channel_records.h"
#include "vlm_peak_memory.h"

namespace ended_requests_test
{

namespace
{

using handler_test::Harness;

void write_band(CHANLSYS *client, int32_t flags, int32_t mask)
{
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.band_id = 3;
  band.band_flags = flags;
  ASSERT_EQ(CH_write_rasterband(client, &band), 0);
  ASSERT_EQ(CH_write_long(client, mask), 0);
}

void write_longs(CHANLSYS *client, std::initializer_list<int32_t> values)
{
  for (int32_t value : values)
    ASSERT_EQ(CH_write_long(client, value), 0);
}

struct EndedRequest {
  const char *what;
  int32_t code;
  int32_t max_blob_size;
  int32_t max_array_bytes;
  // The request up to the point where the client stops sending.
  std::function<void(CHANLSYS *)> write;
};

TEST(EndedRequests, AnnouncedCountsTakeNeitherMemoryNorTimeBeyondWhatArrived)
{
  constexpr int32_t kMost = INT32_MAX;
  const EndedRequest cases[] = {
      {"log ids", 19, kMost, 0,
       [](CHANLSYS *c) {
         write_longs(c, {5, 1 << 28, 7});
       }},
      {"stream ids", 121, kMost, 0,
       [](CHANLSYS *c) {
         write_longs(c, {1});
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         write_longs(c, {1 << 28, 7, 8});
       }},
      {"uuid texts kept", 256, kMost, 0,
       [](CHANLSYS *c) {
         write_longs(c, {1});
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         ASSERT_EQ(CH_write_string(c, "uuid"), 0);
         write_longs(c, {1 << 24});
         ASSERT_EQ(CH_write_string(c, "a"), 0);
       }},
      {"uuid texts dropped", 256, 1000000, 0,
       [](CHANLSYS *c) {
         write_longs(c, {1});
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         ASSERT_EQ(CH_write_string(c, "uuid"), 0);
         write_longs(c, {INT32_MAX});
       }},
      {"metadata kept", 174, 0, 0,
       [](CHANLSYS *c) {
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         write_longs(c, {1 << 20});
       }},
      {"metadata dropped", 174, 0, 550000,
       [](CHANLSYS *c) {
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         write_longs(c, {INT32_MAX});
       }},
      {"metadata ids", 175, 0, 0,
       [](CHANLSYS *c) {
         ASSERT_EQ(CH_write_string(c, "parcels"), 0);
         write_longs(c, {1 << 28, 4});
       }},
      {"band colour map", 137, 0, 0,
       [](CHANLSYS *c) {
         write_band(c, VL_RASBAND_COLORMAP, 0x2);
         write_longs(c, {INT32_MAX, 1});
       }},
      {"band values kept", 137, 0, 0,
       [](CHANLSYS *c) {
         write_band(c, VL_RASBAND_STATISTICS, 0x1);
         write_longs(c, {5, 1 << 27});
         ASSERT_EQ(CH_write_lfloat(c, 1.5), 0);
       }},
      {"band values dropped", 137, 0, 550000,
       [](CHANLSYS *c) {
         write_band(c, VL_RASBAND_STATISTICS, 0x1);
         write_longs(c, {5, INT32_MAX});
       }},
  };
  for (const EndedRequest &c : cases) {
    Harness h;
    h.conn.max_blob_size = c.max_blob_size;
    h.conn.max_array_bytes = c.max_array_bytes;
    c.write(h.client);
    ASSERT_EQ(CH_flush(h.client), 0);
    ASSERT_EQ(shutdown(h.fds[0], SHUT_WR), 0);
    vlm_reset_peak_memory();
    const int64_t before = vlm_peak_memory_kb();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(h.run(c.code), -10) << c.what;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(vlm_peak_memory_kb() - before, 64 * 1024) << c.what;
    EXPECT_LT(elapsed, std::chrono::seconds(2)) << c.what;
    EXPECT_EQ(h.read_long(), -10) << c.what;
  }
}

} // namespace

} // namespace ended_requests_test
