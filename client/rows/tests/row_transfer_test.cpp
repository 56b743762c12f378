#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_row_transfer.h"
#include "vlm_xmldoc.h"

#include "channel/tests/channel_pair.h"
#include "row_fixture.h"
#include "transport/tests/socket_pair.h"
#include "vlm_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace row_transfer_test
{

namespace
{

constexpr int32_t kRelease = 91003;

class RowTransferKinds : public testing::TestWithParam<CH_KIND>
{
};

// Every column type of a row goes value by value; its large object
// follows as a direct large object.
TEST_P(RowTransferKinds, OutOfBandRowWithEveryColumnType)
{
  enum { I16, I32, F32, F64, STR, DATE, SHAPE, RASTER, XML, I64, UUID, NSTR, BLOB, NUL };
  auto make = [] {
    return new TestRow({VL_INT16_TYPE, VL_INT32_TYPE, VL_FLOAT32_TYPE, VL_FLOAT64_TYPE,
                        VL_STRING_TYPE, VL_DATE_TYPE, VL_SHAPE_TYPE, VL_RASTER_TYPE,
                        VL_XML_TYPE, VL_INT64_TYPE, VL_UUID_TYPE, VL_NSTRING_TYPE,
                        VL_BLOB_TYPE, VL_INT32_TYPE},
                       1);
  };
  const std::string blob = pattern(70000, 5);
  const std::string xml = "<doc>" + std::string(100, 'x') + "</doc>";
  const char *uuid = "{12345678-1234-1234-1234-123456789ABC}";
  ChannelPair pair(GetParam(), kRelease);
  pair.round_trip(
      [&](CHANLSYS *channel) {
        std::unique_ptr<TestRow> t(make());
        t->row.row_ids[0] = 4242;
        *t->own<int16_t>(I16) = -7;
        *t->own<int32_t>(I32) = 123456;
        *t->own<float>(F32) = 2.5f;
        *t->own<double>(F64) = -0.125;
        std::strcpy(t->own<char>(STR), "a string");
        t->own<struct tm>(DATE)->tm_year = 126;
        compress_line(t->own<VL_SHAPE>(SHAPE), 10, 99);
        VL_ROW_RASTER *raster = t->own<VL_ROW_RASTER>(RASTER);
        raster->bands = static_cast<VL_RASBANDINFO *>(std::calloc(3, sizeof(VL_RASBANDINFO)));
        raster->band_capacity = 3;
        raster->num_bands = 3;
        for (int b = 0; b < 3; ++b)
          raster->bands[b].band_id = 30 + b;
        VL_XMLDOC *doc = t->own<VL_XMLDOC>(XML);
        std::memcpy(doc->tag, "XdN", 4);
        doc->text = const_cast<char *>(xml.data());
        doc->length = static_cast<int32_t>(xml.size());
        *t->own<int64_t>(I64) = -(int64_t{1} << 50);
        std::strcpy(t->own<char>(UUID), uuid);
        const uint16_t wide[] = {0x3b1, 0x3b2, 0};
        std::memcpy(t->own<uint16_t>(NSTR), wide, sizeof wide);
        t->row.indicators[NUL] = VL_IND_NULL;
        const VL_ERROR_CODE rc = VLS_write_out_of_band_row(channel, &t->row);
        doc->text = nullptr;
        doc->length = 0;
        if (rc != -3004)
          return -1;
        VL_BLOB_INFO value{static_cast<int32_t>(blob.size()),
                           reinterpret_cast<unsigned char *>(const_cast<char *>(blob.data()))};
        return VLS_write_direct_blob(channel, &value);
      },
      [&](CHANLSYS *channel) {
        std::unique_ptr<TestRow> t(make());
        ASSERT_EQ(VLS_read_out_of_band_row(channel, &t->row, 1), 0);
        EXPECT_EQ(t->row.row_ids[0], 4242);
        EXPECT_EQ(*t->value<int16_t>(I16), -7);
        EXPECT_EQ(*t->value<int32_t>(I32), 123456);
        EXPECT_EQ(*t->value<float>(F32), 2.5f);
        EXPECT_EQ(*t->value<double>(F64), -0.125);
        EXPECT_STREQ(t->value<char>(STR), "a string");
        EXPECT_EQ(t->value<struct tm>(DATE)->tm_year, 126);
        EXPECT_EQ(t->value<VL_SHAPE>(SHAPE)->geometry.numPoints, 10);
        const VL_ROW_RASTER *raster = t->value<VL_ROW_RASTER>(RASTER);
        ASSERT_EQ(raster->num_bands, 3);
        EXPECT_EQ(raster->bands[2].band_id, 32);
        const VL_XMLDOC *doc = t->value<VL_XMLDOC>(XML);
        EXPECT_EQ(std::string(doc->text, static_cast<size_t>(doc->length)), xml);
        EXPECT_EQ(*t->value<int64_t>(I64), -(int64_t{1} << 50));
        EXPECT_STREQ(t->value<char>(UUID), uuid);
        EXPECT_EQ(t->value<uint16_t>(NSTR)[1], 0x3b2);
        EXPECT_EQ(t->value<uint16_t>(NSTR)[2], 0);
        EXPECT_EQ(t->row.values[NUL], nullptr);
        VL_BLOB_INFO *value = t->own<VL_BLOB_INFO>(BLOB);
        ASSERT_EQ(VLS_read_direct_blob(channel, 0, 0, -1, value), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(value->blob_buffer),
                              static_cast<size_t>(value->blob_length)),
                  blob);
      });
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowTransferKinds, testing::ValuesIn(kCarryingKinds),
                         [](const auto &info) { return std::string(kind_name(info.param)); });

// A NULL column sends only its indicator; a row whose only other column
// is a large object sends indicators and row ids and asks for the object.
TEST(RowTransfer, NullColumnsSendOnlyTheirIndicator)
{
  SocketPair pair;
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair.near, nullptr);
  TestRow values({VL_INT32_TYPE, VL_INT16_TYPE});
  values.row.indicators[0] = VL_IND_NULL;
  *values.own<int16_t>(1) = 5;
  EXPECT_EQ(VLS_write_out_of_band_row(channel, &values.row), 0);
  EXPECT_EQ(pair.receive_at_far(8), std::string("\2\0\1\0\2\0\5\0", 8));

  TestRow blob_only({VL_INT32_TYPE, VL_BLOB_TYPE}, 1);
  blob_only.row.indicators[0] = VL_IND_NULL;
  blob_only.row.row_ids[0] = 9;
  EXPECT_EQ(VLS_write_out_of_band_row(channel, &blob_only.row), -3004);
  EXPECT_EQ(pair.receive_at_far(10), std::string("\2\0\1\0\2\0\x09\0\0\0", 10));
  EXPECT_EQ(pair.at_far(), 0);
  CH_destroy(channel);
}

// Band lists of raster values travel to peers of release 89001 and later.
TEST(RowTransfer, RasterBandsOnlyForPeersThatKnowThem)
{
  for (int32_t release : {89000, 89001}) {
    SCOPED_TRACE(release);
    SocketPair pair;
    CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair.near, nullptr);
    CH_set_release(channel, release);
    TestRow row({VL_RASTER_TYPE, VL_INT32_TYPE});
    *row.own<int32_t>(1) = 6;
    EXPECT_EQ(VLS_write_out_of_band_row(channel, &row.row), 0);
    const std::string head("\2\0\2\0\2\0", 6);
    const std::string value("\6\0\0\0", 4);
    if (release == 89000) {
      EXPECT_EQ(pair.receive_at_far(10), head + value);
    } else {
      EXPECT_EQ(pair.receive_at_far(14), head + std::string(4, '\0') + value); // no band array
    }
    EXPECT_EQ(pair.at_far(), 0);
    CH_destroy(channel);
  }
}

// Segments of a direct large object on a native channel: length, last
// flag, bytes.
TEST(RowTransfer, LargeObjectSegments)
{
  struct Case {
    int32_t length;
    std::vector<std::pair<int32_t, int32_t>> segments; // length, last flag
  };
  const Case cases[] = {
      {0, {{0, 1}}},
      {60000, {{60000, 1}}},
      {60001, {{60000, 0}, {1, 1}}},
      {120000, {{60000, 0}, {60000, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    const std::string bytes = pattern(static_cast<size_t>(c.length), 1);
    SocketPair pair;
    CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair.near, nullptr);
    VL_BLOB_INFO value{c.length,
                       reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()))};
    std::thread sender([&] {
      EXPECT_EQ(VLS_write_direct_blob(channel, &value), 0);
      CH_flush(channel);
    });
    std::string carried;
    for (const auto &[length, last] : c.segments) {
      int32_t head[2] = {0, 0};
      const std::string raw = pair.receive_at_far(8);
      ASSERT_EQ(raw.size(), 8u);
      std::memcpy(head, raw.data(), 8);
      EXPECT_EQ(head[0], length);
      EXPECT_EQ(head[1], last);
      carried += pair.receive_at_far(static_cast<size_t>(length));
    }
    sender.join();
    EXPECT_EQ(carried, bytes);
    EXPECT_EQ(pair.at_far(), 0);
    CH_destroy(channel);
  }
}

// However the reader stores a large object, it reads the whole value and
// leaves the channel in step for the value after it.
TEST(RowTransfer, ReadingALargeObjectAlwaysConsumesIt)
{
  struct Case {
    const char *name;
    int32_t keep;
    int32_t discard;
    bool refusing_descriptor;
    VL_ERROR_CODE expected;
    int32_t length; // blob_length afterwards
  };
  const Case cases[] = {
      {"discarded", 0, 1, false, 0, 130000},
      {"refused by the descriptor", 0, 0, true, -79, 130000},
      {"longer than the kept block", 1, 0, false, -1, 60000},
  };
  const std::string bytes = pattern(130000, 2);
  for (CH_KIND kind : kCarryingKinds) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + ": " + c.name);
      ChannelPair pair(kind, kRelease);
      pair.round_trip(
          [&](CHANLSYS *channel) {
            VL_BLOB_INFO value{static_cast<int32_t>(bytes.size()),
                               reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()))};
            return VLS_write_direct_blob(channel, &value) || CH_write_long(channel, 31337);
          },
          [&](CHANLSYS *channel) {
            const int fd = c.refusing_descriptor ? open("/dev/null", O_RDONLY) : -1;
            VL_BLOB_INFO value{};
            if (c.keep)
              value.blob_buffer = static_cast<unsigned char *>(std::malloc(VLS_BLOB_SEGMENT_SIZE));
            EXPECT_EQ(VLS_read_direct_blob(channel, c.keep, c.discard, fd, &value), c.expected);
            EXPECT_EQ(value.blob_length, c.length);
            if (c.keep) {
              EXPECT_EQ(std::string(reinterpret_cast<char *>(value.blob_buffer), 60000),
                        bytes.substr(0, 60000));
            }
            int32_t next = 0;
            EXPECT_EQ(CH_read_long(channel, &next), 0);
            EXPECT_EQ(next, 31337);
            std::free(value.blob_buffer);
            if (fd >= 0)
              close(fd);
          });
    }
  }
}

// A peer may cut a large object into many short segments, empty ones
// among them: the value is read whole without a copy of it per segment
// (20000 segments cost seconds that way).
TEST(RowTransfer, ManyShortSegmentsAreReadInLinearTime)
{
  for (int32_t size : {0, 1, 7}) {
    SCOPED_TRACE(size);
    const std::string piece(static_cast<size_t>(size), 'y');
    const auto run = [&](int segments) {
      ChannelPair pair(CH_KIND_SOCKET, kRelease);
      VL_BLOB_INFO value{};
      pair.round_trip(
          [&](CHANLSYS *channel) { return write_short_segments(channel, piece, segments); },
          [&](CHANLSYS *channel) { EXPECT_EQ(VLS_read_direct_blob(channel, 0, 0, -1, &value), 0); });
      ASSERT_EQ(value.blob_length, segments * size);
      EXPECT_EQ(std::string(reinterpret_cast<char *>(value.blob_buffer),
                            static_cast<size_t>(value.blob_length)),
                std::string(static_cast<size_t>(segments * size), 'y'));
      std::free(value.blob_buffer);
    };
    EXPECT_LT(vlm_growth_ratio(run, 10000, 8), 24.0);
  }
}

// A value whose bytes would carry blob_length past what an int32 counts
// is refused instead of wrapping the count.
TEST(RowTransfer, LargeObjectLengthThatCannotBeCountedIsRefused)
{
  const std::string bytes = pattern(100, 4);
  for (int32_t discard : {0, 1}) {
    SCOPED_TRACE(discard);
    ChannelPair pair(CH_KIND_SOCKET, kRelease);
    pair.round_trip(
        [&](CHANLSYS *channel) {
          VL_BLOB_INFO value{static_cast<int32_t>(bytes.size()),
                             reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()))};
          return VLS_write_direct_blob(channel, &value);
        },
        [&](CHANLSYS *channel) {
          const int fd = discard ? -1 : open("/dev/null", O_WRONLY);
          VL_BLOB_INFO value{INT32_MAX - 10, nullptr};
          EXPECT_EQ(VLS_read_direct_blob(channel, 0, discard, fd, &value), -10);
          std::free(value.blob_buffer);
          if (fd >= 0)
            close(fd);
        });
  }
}

TEST(RowTransfer, ParametersRoundTrip)
{
  VL_INPUT_DESC defs[] = {{VL_INT16_TYPE, 0},   {VL_INT32_TYPE, 0},   {VL_FLOAT32_TYPE, 0},
                          {VL_FLOAT64_TYPE, 0}, {VL_STRING_TYPE, 10}, {VL_DATE_TYPE, 0},
                          {VL_INT64_TYPE, 0},   {VL_UUID_TYPE, 0},    {VL_NSTRING_TYPE, 4},
                          {VL_INT32_TYPE, 0}};
  auto make = [&](Row_Pointers &row) {
    row.num_params = 10;
    row.param_defs = defs;
    ASSERT_EQ(VLS_allocate_parameter_pointers(&row), 0);
    for (int i = 0; i < 10; ++i)
      *row.param_values[i].indicator = i == 9 ? VL_IND_NULL : VL_IND_VALUE;
  };
  for (CH_KIND kind : kCarryingKinds) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind, kRelease);
    pair.round_trip(
        [&](CHANLSYS *channel) {
          Row_Pointers row{};
          make(row);
          *static_cast<int16_t *>(row.param_values[0].value) = 3;
          *static_cast<int32_t *>(row.param_values[1].value) = -9;
          *static_cast<float *>(row.param_values[2].value) = 0.5f;
          *static_cast<double *>(row.param_values[3].value) = 1e300;
          std::strcpy(static_cast<char *>(row.param_values[4].value), "param");
          static_cast<struct tm *>(row.param_values[5].value)->tm_mon = 11;
          *static_cast<int64_t *>(row.param_values[6].value) = INT64_MIN;
          std::strcpy(static_cast<char *>(row.param_values[7].value),
                      "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
          static_cast<uint16_t *>(row.param_values[8].value)[0] = 0x20ac;
          const VL_ERROR_CODE rc = VLS_write_parameter_data(channel, &row);
          VLS_free_parameter_pointers(&row);
          return rc;
        },
        [&](CHANLSYS *channel) {
          Row_Pointers row{};
          make(row);
          *row.param_values[9].indicator = 0;
          ASSERT_EQ(VLS_read_parameter_data(channel, &row), 0);
          EXPECT_EQ(*static_cast<int16_t *>(row.param_values[0].value), 3);
          EXPECT_EQ(*static_cast<int32_t *>(row.param_values[1].value), -9);
          EXPECT_EQ(*static_cast<float *>(row.param_values[2].value), 0.5f);
          EXPECT_EQ(*static_cast<double *>(row.param_values[3].value), 1e300);
          EXPECT_STREQ(static_cast<char *>(row.param_values[4].value), "param");
          EXPECT_EQ(static_cast<struct tm *>(row.param_values[5].value)->tm_mon, 11);
          EXPECT_EQ(*static_cast<int64_t *>(row.param_values[6].value), INT64_MIN);
          EXPECT_STREQ(static_cast<char *>(row.param_values[7].value),
                       "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
          EXPECT_EQ(static_cast<uint16_t *>(row.param_values[8].value)[0], 0x20ac);
          EXPECT_EQ(*row.param_values[9].indicator, VL_IND_NULL);
          VLS_free_parameter_pointers(&row);
        });
  }
}

TEST(RowTransfer, UnknownTypesAreRefused)
{
  VL_COLUMN_DEF columns[2] = {};
  columns[0].vlm_type = VL_INT32_TYPE;
  columns[1].vlm_type = 16;
  Row_Pointers row{};
  row.num_columns = 2;
  row.columns = columns;
  EXPECT_EQ(VLS_allocate_row_pointers(&row, 0), -107);
  EXPECT_EQ(row.storage, nullptr);
  EXPECT_EQ(row.indicators, nullptr);

  VL_INPUT_DESC defs[] = {{VL_INT32_TYPE, 0}, {VL_BLOB_TYPE, 0}};
  row.num_params = 2;
  row.param_defs = defs;
  EXPECT_EQ(VLS_allocate_parameter_pointers(&row), -107);
  EXPECT_EQ(row.param_values, nullptr);
}

// Large-object columns get their initial block; strings always hold what
// a channel string can carry.
TEST(RowTransfer, RowStorageBySize)
{
  TestRow row({VL_BLOB_TYPE, VL_STRING_TYPE}, 0, 10);
  VL_COLUMN_DEF columns[1] = {};
  columns[0].vlm_type = VL_CLOB_TYPE;
  Row_Pointers with_blocks{};
  with_blocks.num_columns = 1;
  with_blocks.columns = columns;
  ASSERT_EQ(VLS_allocate_row_pointers(&with_blocks, 60000), 0);
  const auto *blob = static_cast<VL_BLOB_INFO *>(with_blocks.storage[0]);
  EXPECT_EQ(blob->blob_length, 60000);
  EXPECT_NE(blob->blob_buffer, nullptr);
  EXPECT_EQ(with_blocks.values[0], with_blocks.storage[0]);
  VLS_free_row_pointers(&with_blocks);
  EXPECT_EQ(with_blocks.values, nullptr);
  EXPECT_EQ(row.own<VL_BLOB_INFO>(0)->blob_buffer, nullptr);
  EXPECT_EQ(VLS_row_value_size(VL_STRING_TYPE, 10), VLS_ROW_STRING_ROOM);
  EXPECT_EQ(VLS_row_value_size(VL_STRING_TYPE, 5000), 5001);
}

} // namespace

} // namespace row_transfer_test
