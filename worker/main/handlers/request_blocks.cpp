// Client-announced blocks and arrays, checked before they size memory.
#include "main/handlers/request_blocks.h"

#include <algorithm>
#include <new>

#include "main/handlers/request_ids.h"
#include "vlm_channel_values.h"

namespace sv
{

namespace
{

constexpr int32_t kDropPiece = 4096;

void drop_bytes(Request &request, int32_t length)
{
  uint8_t piece[kDropPiece];
  request.custom([&](CHANLSYS *channel) {
    // An XDR block is one record: reading its first piece skips the rest.
    const int32_t total = CH_is_xdr_type(channel) ? std::min(length, kDropPiece) : length;
    for (int32_t left = total; left > 0;) {
      const int32_t now = std::min(left, kDropPiece);
      if (CH_read_block(channel, piece, now) != 0)
        return -1;
      left -= now;
    }
    return 0;
  });
  request.refuse(kNoMemory);
}

} // namespace

void read_block(const Server_Connection *conn, Request &request, std::vector<uint8_t> &block,
                int32_t length)
{
  block.clear();
  if (length < 0) {
    request.refuse(kBadArgument);
    return;
  }
  if (conn->max_blob_size > 0 && length > conn->max_blob_size) {
    drop_bytes(request, length);
    return;
  }
  try {
    block.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc &) {
    block = std::vector<uint8_t>();
    drop_bytes(request, length);
    return;
  }
  if (length > 0)
    request.custom([&](CHANLSYS *channel) { return CH_read_block(channel, block.data(), length); });
}

void read_lfloats(const Server_Connection *conn, Request &request, std::vector<double> &values,
                  int32_t count)
{
  values.clear();
  if (count < 0) {
    request.refuse(kBadArgument);
    return;
  }
  bool keep = count <= most_records(conn, static_cast<int32_t>(sizeof(double)));
  if (keep) {
    try {
      values.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
      values = std::vector<double>();
      keep = false;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    double dropped = 0;
    request.lfloat(keep ? values[static_cast<size_t>(i)] : dropped);
  }
  if (!keep)
    request.refuse(kNoMemory);
}

} // namespace sv
