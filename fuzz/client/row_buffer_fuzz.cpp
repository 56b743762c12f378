// Feeds arbitrary bytes as the data block of a received row buffer and
// unpacks rows of every column type from it. The first byte picks the
// encoding and whether a coordinate reference precedes each row, the
// second the row count; the rest is the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "vlm_anno.h"
#include "vlm_channel.h"
#include "vlm_compressed_feature.h"
#include "vlm_row_buffer.h"

namespace
{

constexpr size_t kCapacity = 32768;

void put(std::string &wire, const void *bytes, size_t count)
{
  wire.append(static_cast<const char *>(bytes), count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2 || size - 2 > kCapacity)
    return 0;
  const int32_t encoding = data[0] & 1 ? SB_XDR : SB_NATIVE;
  const bool coordref = (data[0] & 2) != 0;
  const int32_t rows = data[1];
  const auto used = static_cast<int32_t>(size - 2);

  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0)
    return 0;
  std::string wire;
  const int32_t zero = 0;
  const int32_t last = 1;
  const int16_t partial = static_cast<int16_t>(data[0] >> 2) - 1;
  put(wire, &zero, 4);
  put(wire, &used, 4);
  put(wire, &rows, 4);
  put(wire, &partial, 2);
  put(wire, &last, 4);
  put(wire, &zero, 4);
  put(wire, data + 2, size - 2);
  if (write(sockets[1], wire.data(), wire.size()) != static_cast<ssize_t>(wire.size())) {
    close(sockets[0]);
    close(sockets[1]);
    return 0;
  }
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &sockets[0], nullptr);
  CH_set_release(channel, data[0] & 4 ? 91003 : 89000);
  SB_Buffer *buffer = nullptr;
  SB_init(SB_TYPE_READ, kCapacity, kCapacity, 100, encoding, channel, &buffer);

  VL_COLUMN_DEF columns[15] = {};
  for (int c = 0; c < 15; ++c) {
    columns[c].vlm_type = c + 1;
    columns[c].size = 16;
  }
  int32_t row_ids[2] = {};
  int32_t flags[15] = {};
  Row_Pointers row{};
  row.num_columns = 15;
  row.columns = columns;
  row.num_row_ids = 2;
  row.row_ids = row_ids;
  row.entity_flags = flags;
  VLS_allocate_row_pointers(&row, 0);
  VLS_anno_create(&static_cast<VL_SHAPE *>(row.storage[VL_SHAPE_TYPE - 1])->anno);

  if (SB_receive_buffer(channel, buffer) == 0) {
    VL_COORDREF ref{};
    for (int i = 0; i <= rows; ++i) {
      int32_t prefix = 0;
      if (coordref && SB_get_coordref(&prefix, &ref, buffer) != 0)
        break;
      if (SB_get_row(buffer, &row) != 0)
        break;
      for (int16_t c : {VL_BLOB_TYPE - 1, VL_CLOB_TYPE - 1, VL_NCLOB_TYPE - 1}) {
        VL_BLOB_INFO value{};
        SB_get_blob(buffer, &row, c, &value);
        std::free(value.blob_buffer);
      }
    }
    std::free(ref.text);
  }
  VLS_free_row_pointers(&row);
  SB_free(buffer);
  CH_destroy(channel);
  close(sockets[0]);
  close(sockets[1]);
  return 0;
}
