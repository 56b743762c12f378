// The worker's readers of the rows a client writes: byte 0 picks the
// channel (bit 0: XDR) and the form (bits 1-2: 0 a row outside a buffer
// with its large objects, 1 a row buffer taken row by row, its large
// objects that continue outside it read from the channel, then drained,
// 2 large objects alone). The row has an integer, a text, a BLOB, an
// NCLOB and a shape; objects above 64 bytes are spooled through a file.
#include "client/peer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/server_connection.h"
#include "streams/writes/row_writes.h"

namespace
{

VL_COLUMN_DEF columns[5] = {{"ID", VL_INT32_TYPE, 4, 0, 0, 3},
                            {"NAME", VL_STRING_TYPE, 20, 0, 1, 3},
                            {"DATA", VL_BLOB_TYPE, 0, 0, 1, 3},
                            {"NOTE", VL_NCLOB_TYPE, 0, 0, 1, 3},
                            {"SHAPE", VL_SHAPE_TYPE, 0, 0, 1, 3}};

// A folder of this process for the spooled objects, which leave no name.
const char *spool_folder()
{
  static std::string folder = [] {
    char made[] = "/tmp/vlmfuzz_rows.XXXXXX";
    return std::string(mkdtemp(made) ? made : "");
  }();
  return folder.c_str();
}

void take_buffer(CHANLSYS *channel, Server_Stream &stream)
{
  SV_POOL_RECORD record{};
  const int32_t encoding = CH_is_xdr_type(channel) ? SB_XDR : SB_NATIVE;
  if (SB_init(SB_TYPE_READ, 256, 8192, 100, encoding, channel, &record.rows) != 0)
    return;
  stream.row_buffer = &record;
  if (SB_receive_buffer(channel, record.rows) == 0) {
    int32_t has_lob = 0, has_xml = 0;
    while (SB_get_row(record.rows, &stream.row) == 0) {
      const VL_ERROR_CODE status =
          S_take_buffered_row(channel, &stream, record.rows, &has_lob, &has_xml);
      S_free_row_lobs(has_xml, &stream.row);
      if (status != 0) {
        S_drain_buffered_rows(channel, &stream);
        break;
      }
    }
  }
  stream.row_buffer = nullptr;
  SB_free(record.rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  vlm_fuzz::PeerBytes peer(data + 1, size - 1);
  if (!peer.ready())
    return 0;
  Server_Connection conn{};
  conn.blob_memory = 64;
  std::snprintf(conn.temp_path, sizeof conn.temp_path, "%s", spool_folder());
  CHANLSYS *channel =
      CH_create((data[0] & 1) ? CH_KIND_XDR : CH_KIND_SOCKET, 0, peer.reader_cell(), nullptr);
  if (!channel)
    return 0;
  CH_set_release(channel, 91003);
  Server_Stream stream{};
  stream.connection = &conn;
  stream.row.num_columns = 5;
  stream.row.columns = columns;
  if (VLS_allocate_row_pointers(&stream.row, 0) == 0) {
    int32_t has_lob = 0, has_xml = 0, has_raster = 0;
    switch ((data[0] >> 1) & 3) {
    case 0:
      S_receive_row(channel, &stream, &has_lob, &has_xml, &has_raster);
      break;
    case 1:
      take_buffer(channel, stream);
      break;
    default:
      for (int16_t i = 0; i < 5; ++i)
        stream.row.indicators[i] = VL_IND_VALUE;
      S_receive_direct_blobs(channel, &stream, 2);
      break;
    }
    S_free_row_lobs(0, &stream.row);
  }
  VLS_free_row_pointers(&stream.row);
  CH_destroy(channel);
  return 0;
}
