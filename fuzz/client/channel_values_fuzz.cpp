// Feeds arbitrary bytes to the channel's value readers on every channel
// kind, to the XDR readers of shapes and of the 3.0 instance
// configuration, and to the readers of XDR memory streams
// (channel_values_table.h). Byte 0 picks the reader, byte 1 the channel
// kind, the peer's release and the 3.0 protocol (peer.h); the rest is what
// the peer sent, or the memory the stream reads.
#include <cstddef>
#include <cstdint>
#include <rpc/xdr.h>
#include <vector>

#include "client/channel_values_table.h"
#include "client/peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const std::vector<vlm_fuzz::ValueCase> cases = vlm_fuzz::value_cases();
  if (size < 2)
    return 0;
  const vlm_fuzz::ValueCase &reader = cases[data[0] % cases.size()];
  const uint8_t *rest = data + 2;
  const size_t length = size - 2;
  switch (reader.source) {
  case vlm_fuzz::ValueSource::kChannel:
    vlm_fuzz::read_from_peer(vlm_fuzz::peer_settings(data[1]), rest, length, reader.read_channel);
    break;
  case vlm_fuzz::ValueSource::kXdrStream: {
    vlm_fuzz::PeerBytes peer(rest, length);
    int descriptor = peer.reader();
    XDR *xdrs = peer.ready()
                    ? XDR_create(&descriptor, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)
                    : nullptr;
    if (xdrs != nullptr) {
      reader.read_xdr(xdrs);
      XDR_destroy(xdrs, 0);
    }
    break;
  }
  case vlm_fuzz::ValueSource::kXdrMemory: {
    // The bytes in a block of exactly their size.
    std::vector<char> memory(rest, rest + length);
    XDR xdrs;
    xdrmem_create(&xdrs, memory.data(), static_cast<u_int>(memory.size()), XDR_DECODE);
    reader.read_xdr(&xdrs);
    xdr_destroy(&xdrs);
    break;
  }
  }
  return 0;
}
