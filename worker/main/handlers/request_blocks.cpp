// Client-announced blocks and arrays, checked before they size memory.
#include "main/handlers/request_blocks.h"

#include <algorithm>
#include <cstdlib>

#include "main/handlers/request_ids.h"
#include "vlm_channel_values.h"

namespace sv
{

namespace
{

constexpr int32_t kDropPiece = 4096;
// What a block on a socket grows by at least as its bytes arrive.
constexpr int32_t kGrowPiece = 64 * 1024;

// Reads and drops `length` bytes: the channel's status.
VL_ERROR_CODE drop_from(CHANLSYS *channel, int32_t length)
{
  uint8_t piece[kDropPiece];
  // An XDR block is one record: reading its first piece skips the rest.
  const int32_t total = CH_is_xdr_type(channel) ? std::min(length, kDropPiece) : length;
  for (int32_t left = total; left > 0;) {
    const int32_t now = std::min(left, kDropPiece);
    if (CH_read_block(channel, piece, now) != 0)
      return -1;
    left -= now;
  }
  return 0;
}

void drop_bytes(Request &request, int32_t length)
{
  request.custom([&](CHANLSYS *channel) { return drop_from(channel, length); });
  request.refuse(kNoMemory);
}

// A socket block, its storage doubled as its bytes arrive; false when it
// could not grow (the rest then read and dropped).
bool read_growing(Request &request, RequestBlock &block, int32_t length)
{
  bool grown = true;
  request.custom([&](CHANLSYS *channel) {
    int64_t room = 0;
    for (int32_t got = 0; got < length;) {
      const int32_t now = std::min(length - got, kGrowPiece);
      if (got + now > room) {
        room = std::min<int64_t>(length, std::max<int64_t>(got + now, 2 * room));
        void *larger = std::realloc(block.bytes.get(), static_cast<size_t>(room));
        if (larger == nullptr) {
          grown = false;
          block = RequestBlock();
          return drop_from(channel, length - got);
        }
        (void)block.bytes.release();
        block.bytes.reset(static_cast<uint8_t *>(larger));
      }
      if (CH_read_block(channel, block.bytes.get() + got, now) != 0)
        return -1;
      got += now;
      block.length = got;
    }
    return 0;
  });
  return grown;
}

} // namespace

void read_block(const Server_Connection *conn, Request &request, RequestBlock &block,
                int32_t length)
{
  block = RequestBlock();
  if (length < 0) {
    request.refuse(kBadArgument);
    return;
  }
  if (conn->max_blob_size > 0 && length > conn->max_blob_size) {
    drop_bytes(request, length);
    return;
  }
  if (length == 0 || request.failed())
    return;
  if (!CH_is_xdr_type(conn->channel)) {
    if (!read_growing(request, block, length))
      request.refuse(kNoMemory);
    return;
  }
  // An XDR block is one record, read whole into room that is not touched
  // before its bytes arrive.
  block.bytes.reset(static_cast<uint8_t *>(std::malloc(static_cast<size_t>(length))));
  if (!block.bytes) {
    drop_bytes(request, length);
    return;
  }
  block.length = length;
  request.custom(
      [&](CHANLSYS *channel) { return CH_read_block(channel, block.bytes.get(), length); });
}

void read_lfloats(const Server_Connection *conn, Request &request, std::vector<double> &values,
                  int32_t count)
{
  values.clear();
  if (count < 0) {
    request.refuse(kBadArgument);
    return;
  }
  // Kept as they arrive, so that a count no values follow takes nothing.
  bool keep = count <= most_records(conn, static_cast<int32_t>(sizeof(double)));
  for (int32_t i = 0; i < count && !request.failed(); ++i) {
    double value = 0;
    if (!request.lfloat(value).failed())
      keep_arrived(values, keep, &value, &value + 1);
  }
  if (!keep)
    request.refuse(kNoMemory);
}

} // namespace sv
