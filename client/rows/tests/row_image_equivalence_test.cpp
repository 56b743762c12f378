// Random rows of every column type packed by the row buffer and by the
// value-by-value reference give the same statuses and the same bytes, in
// both forms and for both band-list releases; what was packed reads back.
#include "rows/row_buffer_state.h"
#include "vlm_channel.h"
#include "vlm_row_buffer.h"

#include "random_rows.h"
#include "reference_row_image.h"
#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace row_image_equivalence_test
{

namespace
{

using randomrows::ColumnList;
using randomrows::RandomRow;
using randomrows::ReadRow;

constexpr int kStreams = 300;

struct Channels {
  SocketPair pair;
  CHANLSYS *writer;
  CHANLSYS *reader;
  Channels(CH_KIND kind, int32_t release)
      : writer(CH_create(kind, 0, &pair.near, nullptr)),
        reader(CH_create(kind, 0, &pair.far, nullptr))
  {
    CH_set_release(writer, release);
    CH_set_release(reader, release);
  }
  ~Channels()
  {
    CH_destroy(writer);
    CH_destroy(reader);
  }
};

// A row that went into the buffer and which of its large objects did.
struct Packed {
  const RandomRow *row;
  std::vector<bool> blob_sent;
  int32_t prefix; // of the coordinate reference before the row; -1: none
};

const char kReferenceText[] = "PROJCS[\"x\",GEOGCS[\"y\"]]";

// Reads the buffer's rows back and checks them against what was packed.
void expect_rows_back(Channels &channels, SB_Buffer *fill, const std::vector<Packed> &packed,
                      ColumnList &list, int32_t encoding, int32_t release)
{
  SB_set_last_buffer(fill);
  ASSERT_EQ(SB_send_buffer(channels.writer, fill), 0);
  SB_Buffer *read = nullptr;
  ASSERT_EQ(
      SB_init(SB_TYPE_READ, fill->capacity, fill->capacity, 1000, encoding, channels.reader, &read),
      0);
  std::unique_ptr<SB_Buffer, void (*)(SB_Buffer *)> owner(read, SB_free);
  ASSERT_EQ(SB_receive_buffer(channels.reader, read), 0);
  ReadRow row(list);
  for (size_t i = 0; i < packed.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const RandomRow &sent = *packed[i].row;
    if (packed[i].prefix >= 0) {
      int32_t prefix = 0;
      VL_COORDREF ref{};
      ASSERT_EQ(SB_get_coordref(&prefix, &ref, read), 0);
      EXPECT_EQ(prefix, packed[i].prefix);
      if (prefix & SB_COORDREF_FOLLOWS) {
        EXPECT_EQ(ref.srid, 3857);
        EXPECT_EQ(ref.falseX, -400);
      }
      std::free(ref.text);
    }
    ASSERT_EQ(SB_get_row(read, &row.row), 0);
    EXPECT_EQ(row.row_ids, sent.row_ids);
    for (int16_t c = 0; c < row.row.num_columns; ++c) {
      const auto at = static_cast<size_t>(c);
      ASSERT_EQ(row.row.indicators[c], sent.indicators[at]);
      if (rowvalues::is_large_object(list.type(c))) {
        if (sent.indicators[at] == VL_IND_NULL)
          continue;
        VL_BLOB_INFO blob{};
        const VL_ERROR_CODE rc = SB_get_blob(read, &row.row, c, &blob);
        if (packed[i].blob_sent[at]) {
          EXPECT_EQ(rc, 0);
          EXPECT_EQ(randomrows::bytes_of(blob.blob_buffer, static_cast<size_t>(blob.blob_length)),
                    sent.blobs[at]);
        } else {
          EXPECT_EQ(rc, SB_BLOB_NOT_HERE);
        }
        std::free(blob.blob_buffer);
      } else if (sent.indicators[at] == VL_IND_NULL) {
        EXPECT_EQ(row.row.values[c], nullptr);
      } else if (sent.indicators[at] == VL_IND_VALUE) {
        randomrows::expect_value(sent, row.row, c, release);
      }
    }
  }
  EXPECT_EQ(SB_get_row(read, &row.row), VL_FINISHED);
}

// One stream: rows of one column list into buffers of one capacity, a
// coordinate reference before some of them, the large objects after.
void one_stream(randomrows::Random &random, CH_KIND kind, int32_t release)
{
  const int32_t encoding = kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
  const int32_t capacity = 64 + random.below(3000);
  ColumnList list(random);
  std::vector<std::unique_ptr<RandomRow>> rows;
  Channels channels(kind, release);
  SB_Buffer *fill = nullptr;
  ASSERT_EQ(SB_init(SB_TYPE_FILL, capacity, capacity, 1000, encoding, channels.writer, &fill), 0);
  std::unique_ptr<SB_Buffer, void (*)(SB_Buffer *)> owner(fill, SB_free);
  reference::Buffer expected(capacity, encoding == SB_XDR, release);
  std::vector<Packed> packed;
  std::string text = kReferenceText;
  VL_COORDREF ref{};
  ref.falseX = -400;
  ref.xyUnits = 1e4;
  ref.srid = 3857;
  bool ended = false;   // full or out of band
  bool readable = true; // no reference left without its row
  const int32_t count = 1 + random.below(40);
  for (int32_t i = 0; i < count && !ended; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    rows.push_back(std::make_unique<RandomRow>(list, random));
    const RandomRow &row = *rows.back();
    int32_t prefix = -1;
    // A reader of release 89000 or older takes the older image, which
    // this buffer does not write.
    if (release > 89000 && random.chance(15)) {
      ref.text = random.chance(50) ? text.data() : nullptr;
      prefix = random.chance(50) ? SB_COORDREF_FOLLOWS | 3 : 3;
      const VL_ERROR_CODE rc = SB_put_coordref(&row.row, prefix, &ref, 0, fill);
      ASSERT_EQ(rc, expected.put_coordref(&row.row, prefix, &ref));
      if (rc != 0)
        break;
    }
    const VL_ERROR_CODE rc = SB_put_row(&row.row, 0, fill);
    ASSERT_EQ(rc, expected.put_row(&row.row));
    ASSERT_EQ(SB_get_bytes_used(fill), expected.used());
    if (rc == SB_FULL || rc == SB_OUT_OF_BAND)
      break;
    if (rc != 0 && rc != SB_BLOBS_FOLLOW) {
      readable = readable && prefix < 0;
      continue;
    }
    packed.push_back({&row, std::vector<bool>(list.columns.size(), false), prefix});
    for (int16_t c = 0; rc == SB_BLOBS_FOLLOW && c < row.row.num_columns && !ended; ++c) {
      const auto at = static_cast<size_t>(c);
      if (!rowvalues::is_large_object(list.type(c)) || row.indicators[at] == VL_IND_NULL)
        continue;
      const std::string &blob = row.blobs[at];
      const VL_ERROR_CODE put =
          SB_put_blob(static_cast<int32_t>(blob.size()), blob.data(), c, SB_LAST_PIECE, fill);
      ASSERT_EQ(put, expected.put_blob(blob));
      packed.back().blob_sent[at] = put == 0;
      ended = put == SB_FULL;
    }
  }
  ASSERT_EQ(SB_get_bytes_used(fill), expected.used());
  ASSERT_EQ(randomrows::bytes_of(fill->data, static_cast<size_t>(expected.used())),
            randomrows::bytes_of(expected.data(), static_cast<size_t>(expected.used())));
  if (!list.valid || !readable || SB_is_out_of_band(fill) || packed.empty())
    return;
  expect_rows_back(channels, fill, packed, list, encoding, release);
}

TEST(RowImageEquivalence, RandomRowsPackAsTheReferenceAndReadBack)
{
  // VLM_ROW_SEED repeats a run.
  const char *given = std::getenv("VLM_ROW_SEED");
  const uint32_t seed =
      given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  randomrows::Random random(seed);
  for (int s = 0; s < kStreams && !HasFatalFailure(); ++s) {
    for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
      for (int32_t release : {91003, 89000}) {
        SCOPED_TRACE("stream " + std::to_string(s) + (kind == CH_KIND_XDR ? " xdr" : " native") +
                     " release " + std::to_string(release));
        one_stream(random, kind, release);
        if (HasFatalFailure())
          return;
      }
    }
  }
}

} // namespace

} // namespace row_image_equivalence_test
