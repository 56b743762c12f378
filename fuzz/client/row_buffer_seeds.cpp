// Seeds of fuzz_vlmclient_row_buffer: blocks of rows of every column type
// packed by the row buffer, in both encodings, with and without
// coordinate references.
#include "client/peer.h"
#include "client/sample_records.h"
#include "common/seed_corpus.h"

#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"
#include "vlm_xmldoc.h"

#include <cstring>
#include <ctime>
#include <string>

namespace
{

constexpr int32_t kCapacity = 32768;
constexpr int kColumns = 15;
// The block follows the buffer's header: status, bytes used, rows, the
// partial column (2 bytes), the last flag and the out-of-band flag.
constexpr size_t kHeader = 22;

struct SampleRow {
  VL_COLUMN_DEF columns[kColumns]{};
  int32_t row_ids[2] = {17, 18};
  int32_t flags[kColumns]{};
  Row_Pointers row{};
  unsigned char blob[5] = {1, 2, 3, 4, 5};

  explicit SampleRow(int variant)
  {
    for (int c = 0; c < kColumns; ++c) {
      columns[c].vlm_type = c + 1;
      columns[c].size = 16;
    }
    row.num_columns = kColumns;
    row.columns = columns;
    row.num_row_ids = 2;
    row.row_ids = row_ids;
    row.entity_flags = flags;
    VLS_allocate_row_pointers(&row, 0);
    for (int c = 0; c < kColumns; ++c)
      row.indicators[c] = VL_IND_VALUE;
    *value<int16_t>(VL_INT16_TYPE) = static_cast<int16_t>(-7 * variant);
    *value<int32_t>(VL_INT32_TYPE) = 123456 + variant;
    *value<float>(VL_FLOAT32_TYPE) = 1.5f;
    *value<double>(VL_FLOAT64_TYPE) = -2.25e10;
    std::strcpy(value<char>(VL_STRING_TYPE), variant == 0 ? "Main Street" : "");
    std::tm *date = value<std::tm>(VL_DATE_TYPE);
    date->tm_year = 124;
    date->tm_mon = 1;
    date->tm_mday = 29;
    *value<int64_t>(VL_INT64_TYPE) = -5000000000LL;
    std::strcpy(value<char>(VL_UUID_TYPE), "{8F0E4A0C-1B2D-4E5F-9A8B-7C6D5E4F3A2B}");
    uint16_t *units = value<uint16_t>(VL_NSTRING_TYPE);
    units[0] = 'N';
    units[1] = 0x00e9;
    for (int c : {VL_BLOB_TYPE, VL_CLOB_TYPE, VL_NCLOB_TYPE}) {
      auto *lob = value<VL_BLOB_INFO>(c);
      lob->blob_length = static_cast<int32_t>(sizeof blob);
      lob->blob_buffer = static_cast<unsigned char *>(std::malloc(sizeof blob));
      std::memcpy(lob->blob_buffer, blob, sizeof blob);
    }
    auto *doc = value<VL_XMLDOC>(VL_XML_TYPE);
    std::memcpy(doc->tag, "XdN", 4);
    // Shapes travel compressed; the points are only needed to compress.
    vlm_fuzz::SampleRecords records;
    auto *shape = value<VL_SHAPE>(VL_SHAPE_TYPE);
    shape->geometry = records.shape.geometry;
    shape->geometry.coordRef = nullptr;
    VLS_feature_compress(shape, VL_ENTITY_Z);
    shape->geometry.points = nullptr;
    shape->geometry.zValues = nullptr;
    shape->geometry.capacity = 0;
    if (variant != 0)
      for (int c : {VL_STRING_TYPE, VL_SHAPE_TYPE, VL_RASTER_TYPE, VL_XML_TYPE})
        row.indicators[c - 1] = VL_IND_NULL;
  }
  ~SampleRow()
  {
    VLS_free_row_pointers(&row);
  }

  template <typename T> T *value(int type)
  {
    return static_cast<T *>(row.storage[type - 1]);
  }
};

// The block of a buffer holding `rows` rows (and a coordinate reference
// before each when asked), as the fuzz target takes it after its header.
vlm_fuzz::Bytes block(int32_t encoding, bool coordref, int rows)
{
  SB_Buffer *buffer = nullptr;
  if (SB_init(SB_TYPE_FILL, kCapacity, kCapacity, 100, encoding, nullptr, &buffer) != 0)
    return {};
  vlm_fuzz::SampleRecords records;
  for (int i = 0; i < rows; ++i) {
    SampleRow sample(i % 2);
    if (coordref)
      SB_put_coordref(&sample.row, SB_COORDREF_FOLLOWS, records.coordref, 0, buffer);
    if (SB_put_row(&sample.row, 0, buffer) == SB_BLOBS_FOLLOW)
      for (int c : {VL_BLOB_TYPE, VL_CLOB_TYPE, VL_NCLOB_TYPE}) {
        const auto *lob = sample.value<VL_BLOB_INFO>(c);
        SB_put_blob(lob->blob_length, lob->blob_buffer, static_cast<int16_t>(c - 1), SB_LAST_PIECE,
                    buffer);
      }
  }
  SB_set_last_buffer(buffer);
  vlm_fuzz::Bytes wire = vlm_fuzz::channel_bytes(
      CH_KIND_SOCKET, 89000, 0, [&](CHANLSYS *channel) { SB_send_buffer(channel, buffer); });
  SB_free(buffer);
  if (wire.size() < kHeader)
    return {};
  return vlm_fuzz::Bytes(wire.begin() + kHeader, wire.end());
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_row_buffer)
{
  // Byte 0: 1 XDR, 2 coordinate references (release 89000, no partial
  // column); byte 1: the row count.
  for (int32_t encoding : {SB_NATIVE, SB_XDR})
    for (bool coordref : {false, true})
      for (int rows : {1, 3}) {
        const std::string name = std::string(encoding == SB_XDR ? "xdr" : "native") +
                                 (coordref ? "-coordref" : "") + "-rows-" + std::to_string(rows);
        const uint8_t selector =
            static_cast<uint8_t>((encoding == SB_XDR ? 1 : 0) | (coordref ? 2 : 0));
        seeds.add(name, {selector, static_cast<uint8_t>(rows)}, block(encoding, coordref, rows));
      }
}
