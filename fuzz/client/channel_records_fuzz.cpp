// Feeds arbitrary bytes as a peer's stream to the channel's record readers
// of one family (VLM_FUZZ_RECORD_CASES: the layer, raster or version
// records; channel_records_table.h) on every channel kind. Byte 0 picks
// the reader, byte 1 the channel kind, the peer's release and the 3.0
// protocol (peer.h); the rest is what the peer sent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/channel_records_table.h"
#include "client/peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const std::vector<vlm_fuzz::ChannelRecordCase> cases =
      vlm_fuzz::VLM_FUZZ_RECORD_CASES();
  if (size < 2)
    return 0;
  const vlm_fuzz::ChannelRecordCase &reader = cases[data[0] % cases.size()];
  vlm_fuzz::read_from_peer(vlm_fuzz::peer_settings(data[1]), data + 2, size - 2, reader.read);
  return 0;
}
