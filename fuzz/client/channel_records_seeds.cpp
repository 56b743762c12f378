// Seeds of fuzz_vlmclient_channel_{layers,rasters,versions}: what each
// record writer sends on a native, XDR and in-process channel to peers of
// the releases and protocol that change its form.
#include "client/channel_records_table.h"
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <set>
#include <string>
#include <utility>

namespace
{

void add_record_seeds(vlm_fuzz::Seeds &seeds, const std::vector<vlm_fuzz::ChannelRecordCase> &cases)
{
  const vlm_fuzz::SampleRecords records;
  // Release indexes into kPeerReleases: current, 8.9.0 (the 8.3 forms),
  // 8.1.1.99 (its metadata and states), 8.9.0.1 (older configuration and
  // log files); then the 3.0 protocol.
  const std::pair<int, int32_t> forms[] = {{7, 0}, {4, 0}, {1, 0}, {5, 0}, {7, 1}};
  for (size_t index = 0; index < cases.size(); ++index) {
    const vlm_fuzz::ChannelRecordCase &c = cases[index];
    std::set<std::pair<int, vlm_fuzz::Bytes>> seen;
    for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY})
      for (const auto &[release_index, vlm30] : forms) {
        // The in-process peer sends the native images, piece after piece.
        const CH_KIND writer = kind == CH_KIND_MEMORY ? CH_KIND_SOCKET : kind;
        vlm_fuzz::Bytes bytes = vlm_fuzz::channel_bytes(
            writer, vlm_fuzz::kPeerReleases[release_index], vlm30,
            [&](CHANLSYS *channel) { c.write(channel, records); });
        if (!seen.insert({static_cast<int>(kind), bytes}).second)
          continue; // the same form as a release seen already
        const char *kind_name = kind == CH_KIND_SOCKET ? "native" : kind == CH_KIND_XDR ? "xdr" : "memory";
        const std::string name = std::string(c.name) + "-" + kind_name + "-" +
                                 std::to_string(vlm_fuzz::kPeerReleases[release_index]) +
                                 (vlm30 != 0 ? "-v30" : "");
        seeds.add(name,
                  {static_cast<uint8_t>(index),
                   vlm_fuzz::peer_settings_byte(kind, release_index, vlm30)},
                  bytes);
      }
  }
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_layers)
{
  add_record_seeds(seeds, vlm_fuzz::layer_record_cases());
}

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_rasters)
{
  add_record_seeds(seeds, vlm_fuzz::raster_record_cases());
}

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_versions)
{
  add_record_seeds(seeds, vlm_fuzz::version_record_cases());
}
