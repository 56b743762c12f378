// Seeds of fuzz_vlmclient_channel_values: what each value writer sends on
// a native, XDR and in-process channel, to current and old peers and on
// 3.0 channels; what the XDR writers put on a stream or in memory.
#include "client/channel_values_table.h"
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <rpc/xdr.h>
#include <set>
#include <string>
#include <utility>

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_values)
{
  const vlm_fuzz::SampleRecords records;
  const std::vector<vlm_fuzz::ValueCase> cases = vlm_fuzz::value_cases();
  // Release indexes into kPeerReleases: current, 8.1.1.99 (feature ids in
  // one piece), and the 3.0 protocol.
  const std::pair<int, int32_t> forms[] = {{7, 0}, {1, 0}, {7, 1}};
  for (size_t index = 0; index < cases.size(); ++index) {
    const vlm_fuzz::ValueCase &c = cases[index];
    const auto selector = static_cast<uint8_t>(index);
    switch (c.source) {
    case vlm_fuzz::ValueSource::kChannel: {
      std::set<std::pair<int, vlm_fuzz::Bytes>> seen;
      for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY})
        for (const auto &[release_index, vlm30] : forms) {
          const CH_KIND writer = kind == CH_KIND_MEMORY ? CH_KIND_SOCKET : kind;
          vlm_fuzz::Bytes bytes = vlm_fuzz::channel_bytes(
              writer, vlm_fuzz::kPeerReleases[release_index], vlm30,
              [&](CHANLSYS *channel) { c.write_channel(channel, records); });
          if (!seen.insert({static_cast<int>(kind), bytes}).second)
            continue;
          const char *kind_name =
              kind == CH_KIND_SOCKET ? "native" : kind == CH_KIND_XDR ? "xdr" : "memory";
          seeds.add(std::string(c.name) + "-" + kind_name + "-" +
                        std::to_string(vlm_fuzz::kPeerReleases[release_index]) +
                        (vlm30 != 0 ? "-v30" : ""),
                    {selector, vlm_fuzz::peer_settings_byte(kind, release_index, vlm30)}, bytes);
        }
      break;
    }
    case vlm_fuzz::ValueSource::kXdrStream:
      seeds.add(c.name, {selector, 0},
                vlm_fuzz::xdr_bytes([&](XDR *xdrs) { c.write_xdr(xdrs, records); }));
      break;
    case vlm_fuzz::ValueSource::kXdrMemory: {
      std::vector<char> memory(65536);
      XDR xdrs;
      xdrmem_create(&xdrs, memory.data(), static_cast<u_int>(memory.size()), XDR_ENCODE);
      c.write_xdr(&xdrs, records);
      const u_int used = xdr_getpos(&xdrs);
      xdr_destroy(&xdrs);
      seeds.add(c.name, {selector, 0}, vlm_fuzz::Bytes(memory.begin(), memory.begin() + used));
      break;
    }
    }
  }
}
