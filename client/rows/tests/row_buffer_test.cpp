#include "rows/row_buffer_state.h"
#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"
#include "vlm_row_buffer_room.h"
#include "vlm_row_transfer.h"
#include "vlm_xmldoc.h"

#include "channel/tests/channel_pair.h"
#include "row_fixture.h"
#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace row_buffer_test
{

namespace
{

constexpr int32_t kRelease = 91003;

struct Buffer {
  SB_Buffer *b = nullptr;
  Buffer(int16_t type, int32_t size, int32_t encoding, CHANLSYS *channel = nullptr,
         int32_t threshold = -1, int32_t limit = 1000)
  {
    EXPECT_EQ(SB_init(type, threshold < 0 ? size : threshold, size, limit, encoding, channel, &b),
              0);
  }
  ~Buffer() { SB_free(b); }
};

int32_t encoding_of(CH_KIND kind)
{
  return kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
}

// The bytes a native channel carries for one buffer.
std::string sent_bytes(SB_Buffer *buffer, size_t count)
{
  SocketPair pair;
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair.near, nullptr);
  EXPECT_EQ(SB_send_buffer(channel, buffer), 0);
  std::string bytes = pair.receive_at_far(count);
  EXPECT_EQ(pair.at_far(), 0);
  CH_destroy(channel);
  return bytes;
}

TEST(RowBuffer, NativeRowHasItsGoldenBytes)
{
  Buffer fill(SB_TYPE_FILL, 100, SB_NATIVE);
  TestRow row({VL_INT16_TYPE, VL_STRING_TYPE});
  *row.own<int16_t>(0) = 5;
  std::strcpy(row.own<char>(1), "ab");
  ASSERT_EQ(SB_put_row(&row.row, 0, fill.b), 0);
  EXPECT_EQ(SB_get_bytes_used(fill.b), 13);
  const std::string header("\0\0\0\0"
                           "\x0d\0\0\0"
                           "\x01\0\0\0"
                           "\xff\xff"
                           "\0\0\0\0"
                           "\0\0\0\0",
                           22);
  const std::string image("\x02\0\x02\0\x05\0\x03\0\0\0ab\0", 13);
  EXPECT_EQ(sent_bytes(fill.b, 35), header + image);
}

// Fills every column of row i; row 3 is all NULL.
struct AllTypes {
  static constexpr int kRows = 12;
  static constexpr int kNullRow = 3;
  TestRow row{{VL_INT16_TYPE, VL_INT32_TYPE, VL_FLOAT32_TYPE, VL_FLOAT64_TYPE,
               VL_STRING_TYPE, VL_DATE_TYPE, VL_SHAPE_TYPE, VL_RASTER_TYPE,
               VL_XML_TYPE, VL_INT64_TYPE, VL_UUID_TYPE, VL_NSTRING_TYPE, VL_BLOB_TYPE},
              2};
  enum { I16, I32, F32, F64, STR, DATE, SHAPE, RASTER, XML, I64, UUID, NSTR, BLOB };

  static std::string text(int i) { return "row-" + std::to_string(i); }
  static std::string xml(int i) { return "<a>" + std::to_string(i) + "</a>"; }
  static std::string uuid(int i)
  {
    std::string u = "{00000000-0000-0000-0000-0000000000" + std::to_string(10 + i) + "}";
    return u;
  }
  static std::string blob(int i) { return pattern(static_cast<size_t>(20 + i), i); }

  void fill(int i)
  {
    Row_Pointers &r = row.row;
    for (int c = 0; c < r.num_columns; ++c)
      r.indicators[c] = i == kNullRow ? VL_IND_NULL : VL_IND_VALUE;
    r.row_ids[0] = i;
    r.row_ids[1] = -i;
    *row.own<int16_t>(I16) = static_cast<int16_t>(i);
    *row.own<int32_t>(I32) = -1000 * i;
    *row.own<float>(F32) = 1.5f * static_cast<float>(i);
    *row.own<double>(F64) = i / 3.0;
    std::strcpy(row.own<char>(STR), text(i).c_str());
    *row.own<struct tm>(DATE) = tm{};
    row.own<struct tm>(DATE)->tm_year = 100 + i;
    row.own<struct tm>(DATE)->tm_mday = 1 + i;
    VL_SHAPE *shape = row.own<VL_SHAPE>(SHAPE);
    if (!shape->compressed)
      compress_line(shape, 10, 5000);
    shape->geometry.reserved[1] = static_cast<uint32_t>(700 + i);
    VL_ROW_RASTER *raster = row.own<VL_ROW_RASTER>(RASTER);
    if (!raster->bands) {
      raster->bands = static_cast<VL_RASBANDINFO *>(std::calloc(2, sizeof(VL_RASBANDINFO)));
      raster->band_capacity = 2;
    }
    raster->num_bands = 2;
    for (int b = 0; b < 2; ++b) {
      raster->bands[b].band_id = 10 * i + b;
      raster->bands[b].extent.maxy = 2.5 * i;
      std::snprintf(raster->bands[b].band_name, 64, "band-%d-%d", i, b);
    }
    VL_XMLDOC *doc = row.own<VL_XMLDOC>(XML);
    xml_text = xml(i);
    doc->text = xml_text.data();
    doc->length = static_cast<int32_t>(xml_text.size());
    *row.own<int64_t>(I64) = (int64_t{1} << 40) + i;
    std::strcpy(row.own<char>(UUID), uuid(i).c_str());
    uint16_t *wide = row.own<uint16_t>(NSTR);
    const std::string w = text(i);
    for (size_t k = 0; k <= w.size(); ++k)
      wide[k] = k < w.size() ? static_cast<uint16_t>(0x400 + w[k]) : 0;
    blob_bytes = blob(i);
  }

  void expect(int i, SB_Buffer *buffer)
  {
    SCOPED_TRACE(i);
    Row_Pointers &r = row.row;
    EXPECT_EQ(r.row_ids[0], i);
    EXPECT_EQ(r.row_ids[1], -i);
    VL_BLOB_INFO blob_value{};
    if (i == kNullRow) {
      for (int c = 0; c < r.num_columns; ++c) {
        EXPECT_EQ(r.indicators[c], VL_IND_NULL);
        if (c != BLOB) {
          EXPECT_EQ(r.values[c], nullptr);
        }
      }
      EXPECT_EQ(SB_get_blob(buffer, &r, BLOB, &blob_value), -1004);
      return;
    }
    EXPECT_EQ(*row.value<int16_t>(I16), i);
    EXPECT_EQ(*row.value<int32_t>(I32), -1000 * i);
    EXPECT_EQ(*row.value<float>(F32), 1.5f * static_cast<float>(i));
    EXPECT_EQ(*row.value<double>(F64), i / 3.0);
    EXPECT_STREQ(row.value<char>(STR), text(i).c_str());
    EXPECT_EQ(row.value<struct tm>(DATE)->tm_year, 100 + i);
    EXPECT_EQ(row.value<struct tm>(DATE)->tm_mday, 1 + i);
    const VL_SHAPE *shape = row.value<VL_SHAPE>(SHAPE);
    EXPECT_EQ(shape->geometry.reserved[1], static_cast<uint32_t>(700 + i));
    EXPECT_EQ(shape->geometry.numPoints, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(shape->compressed),
                          static_cast<size_t>(VLS_get_compressed_buffer_size(shape))),
              shape_bytes);
    const VL_ROW_RASTER *raster = row.value<VL_ROW_RASTER>(RASTER);
    ASSERT_EQ(raster->num_bands, 2);
    EXPECT_EQ(raster->bands[1].band_id, 10 * i + 1);
    EXPECT_EQ(raster->bands[1].extent.maxy, 2.5 * i);
    EXPECT_STREQ(raster->bands[1].band_name, ("band-" + std::to_string(i) + "-1").c_str());
    const VL_XMLDOC *doc = row.value<VL_XMLDOC>(XML);
    EXPECT_EQ(std::string(doc->text, static_cast<size_t>(doc->length)), xml(i));
    EXPECT_EQ(*row.value<int64_t>(I64), (int64_t{1} << 40) + i);
    EXPECT_STREQ(row.value<char>(UUID), uuid(i).c_str());
    const uint16_t *wide = row.value<uint16_t>(NSTR);
    EXPECT_EQ(wide[0], 0x400 + 'r');
    EXPECT_EQ(wide[text(i).size()], 0);
    ASSERT_EQ(SB_get_blob(buffer, &r, BLOB, &blob_value), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(blob_value.blob_buffer),
                          static_cast<size_t>(blob_value.blob_length)),
              blob(i));
    std::free(blob_value.blob_buffer);
  }

  std::string xml_text;
  std::string blob_bytes;
  std::string shape_bytes;
};

class RowBufferKinds : public testing::TestWithParam<CH_KIND>
{
};

// Rows of every column type fill several buffers; the reader sees -3002
// after each but the last, then -4.
TEST_P(RowBufferKinds, EveryColumnTypeCrossesSeveralBuffers)
{
  const CH_KIND kind = GetParam();
  ChannelPair pair(kind, kRelease);
  int buffers_sent = 0;
  pair.round_trip(
      [&](CHANLSYS *channel) {
        AllTypes rows;
        Buffer fill(SB_TYPE_FILL, 2000, encoding_of(kind), channel, 1200);
        for (int i = 0; i < AllTypes::kRows; ++i) {
          rows.fill(i);
          VL_ERROR_CODE rc = SB_put_row(&rows.row.row, 1, fill.b);
          if (rc == SB_FULL) {
            if (SB_send_buffer(channel, fill.b) != 0)
              return -10;
            ++buffers_sent;
            SB_reset(fill.b);
            rc = SB_put_row(&rows.row.row, 1, fill.b);
          }
          if (rc != SB_BLOBS_FOLLOW)
            return rc;
          if (i != AllTypes::kNullRow &&
              SB_put_blob(static_cast<int32_t>(rows.blob_bytes.size()), rows.blob_bytes.data(),
                          AllTypes::BLOB, SB_LAST_PIECE, fill.b) != 0)
            return -1;
        }
        SB_set_last_buffer(fill.b);
        ++buffers_sent;
        return SB_send_buffer(channel, fill.b);
      },
      [&](CHANLSYS *channel) {
        AllTypes rows;
        VL_SHAPE expected_shape{};
        compress_line(&expected_shape, 10, 5000);
        rows.shape_bytes.assign(reinterpret_cast<char *>(expected_shape.compressed),
                                static_cast<size_t>(VLS_get_compressed_buffer_size(&expected_shape)));
        VLS_comp_feature_free(&expected_shape);
        Buffer read(SB_TYPE_READ, 2000, encoding_of(kind), channel);
        int received = 0;
        int i = 0;
        ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
        ++received;
        for (;;) {
          const VL_ERROR_CODE rc = SB_get_row(read.b, &rows.row.row);
          if (rc == SB_EMPTY) {
            ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
            ++received;
            continue;
          }
          if (rc == VL_FINISHED)
            break;
          ASSERT_EQ(rc, 0) << "row " << i;
          rows.expect(i++, read.b);
        }
        EXPECT_EQ(i, AllTypes::kRows);
        EXPECT_GE(received, 3);
      });
  EXPECT_GE(buffers_sent, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowBufferKinds, testing::ValuesIn(kCarryingKinds),
                         [](const auto &info) { return std::string(kind_name(info.param)); });

TEST(RowBuffer, OversizedRowGoesOutOfBand)
{
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    SCOPED_TRACE(encoding);
    Buffer fill(SB_TYPE_FILL, 40, encoding);
    TestRow row({VL_STRING_TYPE}, 0, 100);
    std::memset(row.own<char>(0), 'x', 60);
    EXPECT_EQ(SB_put_row(&row.row, 0, fill.b), SB_OUT_OF_BAND);
    EXPECT_EQ(SB_is_out_of_band(fill.b), 1);
    EXPECT_EQ(SB_get_bytes_used(fill.b), 0);
    EXPECT_EQ(SB_get_object_count(fill.b), 0);
    if (encoding == SB_NATIVE) {
      EXPECT_EQ(sent_bytes(fill.b, 22), std::string("\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\0\0\0\0"
                                                    "\x01\0\0\0",
                                                    22));
    }
  }
  // The same row in a buffer that already holds one is "full" instead.
  Buffer fill(SB_TYPE_FILL, 40, SB_NATIVE);
  TestRow small({VL_INT32_TYPE});
  TestRow big({VL_STRING_TYPE}, 0, 100);
  std::memset(big.own<char>(0), 'x', 60);
  ASSERT_EQ(SB_put_row(&small.row, 0, fill.b), 0);
  EXPECT_EQ(SB_put_row(&big.row, 0, fill.b), SB_FULL);
  EXPECT_EQ(SB_is_out_of_band(fill.b), 0);
}

TEST(RowBuffer, OutOfBandBufferTellsTheReader)
{
  ChannelPair pair(CH_KIND_XDR, kRelease);
  pair.round_trip(
      [](CHANLSYS *channel) {
        Buffer fill(SB_TYPE_FILL, 40, SB_XDR);
        TestRow row({VL_STRING_TYPE}, 0, 100);
        std::memset(row.own<char>(0), 'x', 60);
        if (SB_put_row(&row.row, 0, fill.b) != SB_OUT_OF_BAND)
          return -1;
        return SB_send_buffer(channel, fill.b);
      },
      [](CHANLSYS *channel) {
        Buffer read(SB_TYPE_READ, 40, SB_XDR, channel);
        TestRow row({VL_STRING_TYPE}, 0, 100);
        ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
        EXPECT_EQ(SB_get_row(read.b, &row.row), SB_OUT_OF_BAND);
      });
}

// A large object put whole after its row: it fits exactly, or it does not
// and the reader finds nothing of it in the buffer.
TEST(RowBuffer, LargeObjectsOfZeroSixtyThousandAndOneMoreBytes)
{
  struct Case {
    int32_t length;
    VL_ERROR_CODE put;
  };
  const Case cases[] = {{0, 0}, {60000, 0}, {60001, SB_FULL}};
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    const int32_t encoding = encoding_of(kind);
    // Row image (indicator, int32) and the piece's count word; XDR keeps
    // room for its padding.
    const int32_t capacity = (encoding == SB_XDR ? 12 : 8) + 4 + 60000 + (encoding == SB_XDR ? 3 : 0);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " " + std::to_string(c.length));
      const std::string bytes = pattern(static_cast<size_t>(c.length), 3);
      ChannelPair pair(kind, kRelease);
      pair.round_trip(
          [&](CHANLSYS *channel) {
            Buffer fill(SB_TYPE_FILL, capacity, encoding);
            TestRow row({VL_INT32_TYPE, VL_BLOB_TYPE});
            *row.own<int32_t>(0) = 9;
            if (SB_put_row(&row.row, 0, fill.b) != SB_BLOBS_FOLLOW)
              return -1;
            const int32_t used = SB_get_bytes_used(fill.b);
            if (SB_put_blob(c.length, bytes.data(), 1, SB_LAST_PIECE, fill.b) != c.put)
              return -2;
            if (c.put != 0 && SB_get_bytes_used(fill.b) != used)
              return -3;
            SB_set_last_buffer(fill.b);
            return SB_send_buffer(channel, fill.b);
          },
          [&](CHANLSYS *channel) {
            Buffer read(SB_TYPE_READ, capacity, encoding, channel);
            TestRow row({VL_INT32_TYPE, VL_BLOB_TYPE});
            ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
            ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
            EXPECT_EQ(*row.value<int32_t>(0), 9);
            VL_BLOB_INFO value{7, nullptr};
            EXPECT_EQ(SB_get_blob(read.b, &row.row, 1, &value), c.put == 0 ? 0 : SB_BLOB_NOT_HERE);
            EXPECT_EQ(value.blob_length, c.put == 0 ? c.length : 0);
            if (c.put == 0) {
              EXPECT_EQ(std::string(reinterpret_cast<char *>(value.blob_buffer),
                                    static_cast<size_t>(value.blob_length)),
                        bytes);
            }
            std::free(value.blob_buffer);
            EXPECT_EQ(SB_get_row(read.b, &row.row), VL_FINISHED);
          });
    }
  }
}

// Pieces of a value that outgrows the buffer: the piece that no longer
// fits closes the open one and the buffer goes with its partial column.
TEST(RowBuffer, PieceThatNoLongerFitsLeavesAPartialColumn)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind_name(kind));
    const int32_t encoding = encoding_of(kind);
    const std::string piece = pattern(50, 1);
    ChannelPair pair(kind, kRelease);
    pair.round_trip(
        [&](CHANLSYS *channel) {
          Buffer fill(SB_TYPE_FILL, 100, encoding);
          TestRow row({VL_BLOB_TYPE, VL_CLOB_TYPE});
          if (SB_put_row(&row.row, 0, fill.b) != SB_BLOBS_FOLLOW ||
              SB_put_blob(50, piece.data(), 0, 2, fill.b) != 0 ||
              SB_put_blob(50, piece.data(), 0, 2, fill.b) != SB_FULL ||
              SB_get_partial_blob_column_id(fill.b) != 0)
            return -1;
          return SB_send_buffer(channel, fill.b);
        },
        [&](CHANLSYS *channel) {
          Buffer read(SB_TYPE_READ, 100, encoding, channel);
          TestRow row({VL_BLOB_TYPE, VL_CLOB_TYPE});
          ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
          EXPECT_EQ(SB_get_partial_blob_column_id(read.b), 0);
          ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
          VL_BLOB_INFO value{};
          EXPECT_EQ(SB_get_blob(read.b, &row.row, 0, &value), SB_BLOB_NOT_HERE);
          EXPECT_EQ(std::string(reinterpret_cast<char *>(value.blob_buffer), 50), piece);
          EXPECT_EQ(SB_get_blob(read.b, &row.row, 1, &value), SB_BLOB_NOT_HERE);
          EXPECT_EQ(value.blob_length, 0);
          std::free(value.blob_buffer);
          EXPECT_EQ(SB_get_row(read.b, &row.row), SB_EMPTY);
        });
  }
}

// Pieces written in place (the room asked for a whole piece, the bytes put
// there, then handed to SB_put_blob; the usual put when there is no room)
// leave the same buffer as the same pieces copied in from elsewhere.
TEST(RowBuffer, PiecesWrittenInPlaceMatchCopiedPieces)
{
  struct Piece {
    int16_t column;
    int32_t asked; // the room asked for
    int32_t length;
    int16_t flag;
    VL_ERROR_CODE room; // SB_blob_room's answer
  };
  struct Case {
    const char *name;
    int32_t capacity;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"one whole value", 200, {{0, 60, 41, SB_LAST_PIECE, 0}}},
      {"a value in two pieces, then the next column",
       200,
       {{0, 50, 50, 2, 0}, {0, 50, 27, SB_LAST_PIECE, 0}, {1, 30, 9, SB_LAST_PIECE, 0}}},
      {"no room for a whole piece, a short one still fits",
       60,
       {{0, 60, 30, SB_LAST_PIECE, SB_FULL}}},
      {"another column's piece still open", 200, {{0, 40, 40, 2, 0}, {1, 40, 5, 2, SB_FULL}}},
      {"the open piece's rest does not fit", 80, {{0, 40, 40, 2, 0}, {0, 40, 40, 2, SB_FULL}}},
  };
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (encoding == SB_XDR ? " XDR" : " native"));
      Buffer copied(SB_TYPE_FILL, c.capacity, encoding);
      Buffer in_place(SB_TYPE_FILL, c.capacity, encoding);
      TestRow row({VL_BLOB_TYPE, VL_CLOB_TYPE});
      ASSERT_EQ(SB_put_row(&row.row, 0, copied.b), SB_BLOBS_FOLLOW);
      ASSERT_EQ(SB_put_row(&row.row, 0, in_place.b), SB_BLOBS_FOLLOW);
      int seed = 1;
      for (const Piece &piece : c.pieces) {
        const std::string bytes = pattern(static_cast<size_t>(piece.length), seed++);
        const VL_ERROR_CODE expected =
            SB_put_blob(piece.length, bytes.data(), piece.column, piece.flag, copied.b);
        void *room = nullptr;
        ASSERT_EQ(SB_blob_room(in_place.b, piece.column, piece.asked, &room), piece.room);
        const void *source = bytes.data();
        if (room) {
          std::memcpy(room, bytes.data(), bytes.size());
          source = room;
        }
        EXPECT_EQ(SB_put_blob(piece.length, source, piece.column, piece.flag, in_place.b),
                  expected);
      }
      ASSERT_EQ(in_place.b->bytes_used, copied.b->bytes_used);
      EXPECT_EQ(in_place.b->partial_column, copied.b->partial_column);
      EXPECT_EQ(
          std::memcmp(in_place.b->data, copied.b->data, static_cast<size_t>(copied.b->bytes_used)),
          0);
    }
  }
}

// A value's block of a segment's size keeps that room whatever pieces
// it takes, so that the rest of a partial value can be appended to it.
TEST(RowBuffer, PartialValueIsCompletedInTheCallersBlock)
{
  const std::string first = pattern(10, 1);
  const std::string start = pattern(20, 2);
  const std::string rest = pattern(100, 3);
  ChannelPair pair(CH_KIND_SOCKET, kRelease);
  pair.round_trip(
      [&](CHANLSYS *channel) {
        Buffer fill(SB_TYPE_FILL, 200, SB_NATIVE);
        TestRow row({VL_BLOB_TYPE});
        if (SB_put_row(&row.row, 0, fill.b) != SB_BLOBS_FOLLOW ||
            SB_put_blob(10, first.data(), 0, SB_LAST_PIECE, fill.b) != 0 ||
            SB_put_row(&row.row, 0, fill.b) != SB_BLOBS_FOLLOW ||
            SB_put_blob(20, start.data(), 0, 2, fill.b) != 0 ||
            SB_send_buffer(channel, fill.b) != 0)
          return -1;
        VL_BLOB_INFO value{100, reinterpret_cast<unsigned char *>(const_cast<char *>(rest.data()))};
        return VLS_write_direct_blob(channel, &value);
      },
      [&](CHANLSYS *channel) {
        Buffer read(SB_TYPE_READ, 200, SB_NATIVE, channel);
        TestRow row({VL_BLOB_TYPE});
        VL_BLOB_INFO *value = row.own<VL_BLOB_INFO>(0);
        value->blob_buffer = static_cast<unsigned char *>(std::calloc(1, VLS_BLOB_SEGMENT_SIZE));
        value->blob_length = VLS_BLOB_SEGMENT_SIZE;
        ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
        ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
        ASSERT_EQ(SB_get_blob(read.b, &row.row, 0, value), 0);
        ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
        ASSERT_EQ(SB_get_blob(read.b, &row.row, 0, value), SB_BLOB_NOT_HERE);
        ASSERT_EQ(value->blob_length, 20);
        ASSERT_EQ(VLS_read_direct_blob(channel, 1, 0, -1, value), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(value->blob_buffer),
                              static_cast<size_t>(value->blob_length)),
                  start + rest);
      });
}

// Headers and rows from a peer that the buffer cannot hold are refused.
TEST(RowBuffer, HostileBuffersAreRefused)
{
  struct Case {
    const char *name;
    int32_t used;
    int32_t rows;
    int16_t partial;
    std::string block; // sent when the header is sound
  };
  const Case cases[] = {
      {"bytes used above capacity", 65, 1, -1, ""},
      {"negative bytes used", -4, 0, -1, ""},
      {"more rows than bytes", 4, 9, -1, ""},
      {"partial column 300", 4, 1, 300, ""},
      {"partial column -2", 4, 1, -2, ""},
  };
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + ": " + c.name);
      if (kind == CH_KIND_SOCKET && c.partial == 300)
        continue; // natively a column index is not limited to 256
      ChannelPair pair(kind, kRelease);
      pair.round_trip(
          [&](CHANLSYS *channel) {
            return CH_write_long(channel, 0) || CH_write_long(channel, c.used) ||
                   CH_write_long(channel, c.rows) || CH_write_short(channel, c.partial) ||
                   CH_write_long(channel, 0) || CH_write_long(channel, 0);
          },
          [&](CHANLSYS *channel) {
            Buffer read(SB_TYPE_READ, 64, encoding_of(kind), channel);
            EXPECT_EQ(SB_receive_buffer(channel, read.b), -10);
          });
    }
  }
}

TEST(RowBuffer, DamagedNativeRowsAreRefused)
{
  struct Case {
    const char *name;
    std::string block;
  };
  // One STRING column.
  const Case cases[] = {
      {"count past the block", std::string("\x02\0\x10\0\0\0abc\0", 10)},
      {"text without its NUL", std::string("\x02\0\x04\0\0\0abcd", 10)},
      {"zero count", std::string("\x02\0\0\0\0\0abcd", 10)},
      {"short block", std::string("\x02\0\x04\0", 4)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChannelPair pair(CH_KIND_SOCKET, kRelease);
    const auto used = static_cast<int32_t>(c.block.size());
    pair.round_trip(
        [&](CHANLSYS *channel) {
          return CH_write_long(channel, 0) || CH_write_long(channel, used) ||
                 CH_write_long(channel, 1) || CH_write_short(channel, -1) ||
                 CH_write_long(channel, 1) || CH_write_long(channel, 0) ||
                 CH_write_block(channel, c.block.data(), used);
        },
        [&](CHANLSYS *channel) {
          Buffer read(SB_TYPE_READ, 64, SB_NATIVE, channel);
          TestRow row({VL_STRING_TYPE});
          ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
          EXPECT_EQ(SB_get_row(read.b, &row.row), -10);
        });
  }
}

// A present value without its record is refused before anything is
// written, whatever the column type.
TEST(RowBuffer, PresentValueWithoutARecordIsRefused)
{
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    for (VL_COLUMN_TYPE type :
         {VL_INT32_TYPE, VL_DATE_TYPE, VL_SHAPE_TYPE, VL_RASTER_TYPE, VL_UUID_TYPE}) {
      SCOPED_TRACE(std::to_string(encoding) + " type " + std::to_string(type));
      Buffer fill(SB_TYPE_FILL, 200, encoding);
      TestRow row({VL_INT16_TYPE, type});
      row.row.values[1] = nullptr;
      EXPECT_EQ(SB_put_row(&row.row, 0, fill.b), -66);
      EXPECT_EQ(SB_get_bytes_used(fill.b), 0);
      EXPECT_EQ(SB_get_object_count(fill.b), 0);
    }
  }
}

// A shape whose compressed length runs past the block is refused before
// the shape's buffer is grown for it.
TEST(RowBuffer, ShapeLengthPastTheBlockIsRefusedBeforeAllocating)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind_name(kind));
    // Indicator, feature id, point count, kind, then a length of 1 MB.
    const std::string xdr("\0\0\0\x02\0\0\0\x07\0\0\0\x02\0\0\0\x04\0\x10\0\0", 20);
    const std::string native("\x02\0\x07\0\0\0\x02\0\0\0\x04\0\0\0\x10\0", 16);
    const std::string &block = kind == CH_KIND_XDR ? xdr : native;
    const auto used = static_cast<int32_t>(block.size());
    ChannelPair pair(kind, kRelease);
    pair.round_trip(
        [&](CHANLSYS *channel) {
          return CH_write_long(channel, 0) || CH_write_long(channel, used) ||
                 CH_write_long(channel, 1) || CH_write_short(channel, -1) ||
                 CH_write_long(channel, 1) || CH_write_long(channel, 0) ||
                 CH_write_block(channel, block.data(), used);
        },
        [&](CHANLSYS *channel) {
          Buffer read(SB_TYPE_READ, 64, encoding_of(kind), channel);
          TestRow row({VL_SHAPE_TYPE});
          ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
          EXPECT_EQ(SB_get_row(read.b, &row.row), -10);
          EXPECT_EQ(row.own<VL_SHAPE>(0)->compressed_capacity, 0);
        });
  }
}

// An XML value travels exactly its length: neither a sixth byte with bit
// 0x02 set nor a buffer grown beyond the text adds bytes.
TEST(RowBuffer, XmlValuesTravelExactlyTheirLength)
{
  struct Case {
    std::string text;
    int32_t capacity;
    int32_t travels;
  };
  const std::string flagged("\x01\x02\x03\x04\x05\x02xyz", 9);
  const Case cases[] = {
      {flagged, 17, 9},         {flagged, 9, 9}, {std::string("abcde\x02", 6), 0, 6},
      {std::string("abc", 3), 64, 3}, {std::string("<a>money</a>", 12), 64, 12},
  };
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(encoding) + " " + std::to_string(c.capacity));
      std::string storage = c.text + std::string(8, 'Z');
      Buffer fill(SB_TYPE_FILL, 200, encoding);
      TestRow row({VL_XML_TYPE});
      VL_XMLDOC *doc = row.own<VL_XMLDOC>(0);
      VL_XMLDOC saved = *doc;
      doc->text = storage.data();
      doc->length = static_cast<int32_t>(c.text.size());
      doc->capacity = c.capacity;
      ASSERT_EQ(SB_put_row(&row.row, 0, fill.b), 0);
      *doc = saved;
      ASSERT_EQ(SB_set_last_buffer(fill.b), 0);

      ChannelPair pair(encoding == SB_XDR ? CH_KIND_XDR : CH_KIND_SOCKET, kRelease);
      pair.round_trip([&](CHANLSYS *channel) { return SB_send_buffer(channel, fill.b); },
                      [&](CHANLSYS *channel) {
                        Buffer read(SB_TYPE_READ, 200, encoding, channel);
                        TestRow back({VL_XML_TYPE});
                        ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
                        ASSERT_EQ(SB_get_row(read.b, &back.row), 0);
                        const VL_XMLDOC *got = back.value<VL_XMLDOC>(0);
                        EXPECT_EQ(got->length, c.travels);
                        EXPECT_EQ(std::string(got->text, static_cast<size_t>(got->length)),
                                  storage.substr(0, static_cast<size_t>(c.travels)));
                      });
    }
  }
}

TEST(RowBuffer, StatusesOfMisuse)
{
  Buffer fill(SB_TYPE_FILL, 100, SB_NATIVE);
  TestRow row({VL_INT32_TYPE, VL_BLOB_TYPE});
  ASSERT_EQ(SB_put_row(&row.row, 0, fill.b), SB_BLOBS_FOLLOW);
  EXPECT_EQ(SB_set_type(fill.b, SB_TYPE_READ), -1);
  EXPECT_EQ(SB_get_row(fill.b, &row.row), SB_WRONG_TYPE);
  EXPECT_EQ(SB_set_type(fill.b, 3), -66);

  SB_Buffer *made = nullptr;
  EXPECT_EQ(SB_init(SB_TYPE_FILL, 10, 5, 1, SB_NATIVE, nullptr, &made), -66);
  EXPECT_EQ(SB_init(SB_TYPE_FILL, -1, 5, 1, SB_NATIVE, nullptr, &made), -66);
  EXPECT_EQ(SB_init(4, 1, 5, 1, SB_NATIVE, nullptr, &made), -66);
  EXPECT_EQ(made, nullptr);

  Buffer read(SB_TYPE_READ, 100, SB_NATIVE);
  EXPECT_EQ(SB_get_row(read.b, &row.row), SB_EMPTY);
  EXPECT_EQ(SB_put_row(&row.row, 0, read.b), SB_WRONG_TYPE);
  EXPECT_EQ(SB_set_last_buffer(read.b), SB_WRONG_TYPE);
  VL_BLOB_INFO value{};
  row.row.indicators[1] = VL_IND_NULL;
  EXPECT_EQ(SB_get_blob(read.b, &row.row, 1, &value), -1004);
  EXPECT_EQ(SB_get_blob(read.b, &row.row, 0, &value), -114);
  EXPECT_EQ(SB_get_blob(read.b, &row.row, 2, &value), -66);
}

TEST(RowBuffer, PositionFollowsTheImage)
{
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    SCOPED_TRACE(encoding);
    Buffer fill(SB_TYPE_FILL, 64, encoding);
    TestRow row({VL_INT32_TYPE});
    ASSERT_EQ(SB_put_row(&row.row, 0, fill.b), 0);
    int32_t at = -1;
    EXPECT_EQ(SB_get_position(fill.b, &at), encoding == SB_XDR ? 8 : 6);
    EXPECT_EQ(at, SB_get_bytes_used(fill.b));
    EXPECT_EQ(SB_set_position(fill.b, 65), -66);
    EXPECT_EQ(SB_set_position(fill.b, 4), 0);
    EXPECT_EQ(SB_get_position(fill.b, nullptr), 4);
  }
}

// The fill check: past the threshold or at the row limit the buffer is full.
TEST(RowBuffer, CheckHonoursThresholdAndRowLimit)
{
  TestRow row({VL_INT32_TYPE});
  Buffer by_limit(SB_TYPE_FILL, 100, SB_NATIVE, nullptr, 100, 2);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_limit.b), 0);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_limit.b), 0);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_limit.b), SB_FULL);
  EXPECT_EQ(SB_put_row(&row.row, 0, by_limit.b), 0);

  Buffer by_threshold(SB_TYPE_FILL, 100, SB_NATIVE, nullptr, 7, 100);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_threshold.b), 0);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_threshold.b), 0);
  EXPECT_EQ(SB_put_row(&row.row, 1, by_threshold.b), SB_FULL);
}

// The bytes a fill buffer holds.
std::string held_bytes(const SB_Buffer *buffer)
{
  return std::string(reinterpret_cast<const char *>(buffer->data),
                     static_cast<size_t>(SB_get_bytes_used(buffer)));
}

// Rows of two lists of the same count but other types, taking turns in one
// buffer, are the images each row has alone; a row that no longer fits
// leaves the buffer as it was.
TEST(RowBuffer, ListsTakingTurnsKeepTheirImages)
{
  for (int32_t encoding : {SB_NATIVE, SB_XDR}) {
    SCOPED_TRACE(encoding);
    TestRow a({VL_INT32_TYPE, VL_STRING_TYPE});
    TestRow b({VL_STRING_TYPE, VL_INT32_TYPE});
    *a.own<int32_t>(0) = 7;
    std::strcpy(a.own<char>(1), "abc");
    std::strcpy(b.own<char>(0), "wxyz");
    *b.own<int32_t>(1) = -9;
    std::string image_a, image_b;
    for (auto [row, image] : {std::pair{&a, &image_a}, std::pair{&b, &image_b}}) {
      Buffer alone(SB_TYPE_FILL, 100, encoding);
      ASSERT_EQ(SB_put_row(&row->row, 0, alone.b), 0);
      *image = held_bytes(alone.b);
    }
    const auto room = static_cast<int32_t>(2 * image_a.size() + image_b.size());
    Buffer mixed(SB_TYPE_FILL, room, encoding);
    ASSERT_EQ(SB_put_row(&a.row, 0, mixed.b), 0);
    ASSERT_EQ(SB_put_row(&b.row, 0, mixed.b), 0);
    ASSERT_EQ(SB_put_row(&a.row, 0, mixed.b), 0);
    EXPECT_EQ(held_bytes(mixed.b), image_a + image_b + image_a);
    EXPECT_EQ(SB_put_row(&b.row, 0, mixed.b), SB_FULL);
    EXPECT_EQ(held_bytes(mixed.b), image_a + image_b + image_a);
    EXPECT_EQ(mixed.b->row_count, 3);
  }
}

TEST(RowBuffer, CoordinateReferenceBeforeARow)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind_name(kind));
    const int32_t encoding = encoding_of(kind);
    ChannelPair pair(kind, kRelease);
    pair.round_trip(
        [&](CHANLSYS *channel) {
          Buffer fill(SB_TYPE_FILL, 1000, encoding);
          TestRow row({VL_INT32_TYPE});
          *row.own<int32_t>(0) = 77;
          VL_COORDREF ref{};
          ref.falseX = -180;
          ref.xyUnits = 1e6;
          ref.srid = 4326;
          char text[] = "GEOGCS[\"x\"]";
          ref.text = text;
          const int32_t prefix = SB_COORDREF_FOLLOWS | 5;
          if (SB_put_coordref(&row.row, prefix, &ref, 0, fill.b) != 0 ||
              SB_put_row(&row.row, 0, fill.b) != 0 ||
              SB_put_coordref(&row.row, 5, &ref, 0, fill.b) != 0 ||
              SB_put_row(&row.row, 0, fill.b) != 0)
            return -1;
          SB_set_last_buffer(fill.b);
          return SB_send_buffer(channel, fill.b);
        },
        [&](CHANLSYS *channel) {
          Buffer read(SB_TYPE_READ, 1000, encoding, channel);
          TestRow row({VL_INT32_TYPE});
          ASSERT_EQ(SB_receive_buffer(channel, read.b), 0);
          VL_COORDREF ref{};
          int32_t prefix = 0;
          ASSERT_EQ(SB_get_coordref(&prefix, &ref, read.b), 0);
          EXPECT_EQ(prefix, SB_COORDREF_FOLLOWS | 5);
          EXPECT_EQ(ref.falseX, -180);
          EXPECT_EQ(ref.xyUnits, 1e6);
          EXPECT_EQ(ref.srid, 4326);
          ASSERT_NE(ref.text, nullptr);
          EXPECT_STREQ(ref.text, "GEOGCS[\"x\"]");
          ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
          EXPECT_EQ(*row.value<int32_t>(0), 77);
          ASSERT_EQ(SB_get_coordref(&prefix, &ref, read.b), 0);
          EXPECT_EQ(prefix, 5);
          ASSERT_EQ(SB_get_row(read.b, &row.row), 0);
          EXPECT_EQ(SB_get_coordref(&prefix, &ref, read.b), VL_FINISHED);
          std::free(ref.text);
        });
  }
}

} // namespace

} // namespace row_buffer_test
