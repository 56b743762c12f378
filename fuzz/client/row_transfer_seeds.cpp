// Seeds of fuzz_vlmclient_row_transfer: rows, large objects and parameters
// as their writers send them on a native, XDR and in-process channel.
#include "client/peer.h"
#include "client/sample_row.h"
#include "common/seed_corpus.h"

#include "vlm_row_transfer.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmclient_row_transfer)
{
  // Readers as the target numbers them: out-of-band row, large object
  // (four ways), parameters.
  const std::pair<const char *, vlm_fuzz::Bytes> objects[] = {
      {"short", vlm_fuzz::Bytes(16, 'a')},
      {"long", vlm_fuzz::Bytes(20000, 'b')},
  };
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY}) {
    const CH_KIND writer = kind == CH_KIND_MEMORY ? CH_KIND_SOCKET : kind;
    const std::string kind_name =
        kind == CH_KIND_SOCKET ? "native" : kind == CH_KIND_XDR ? "xdr" : "memory";
    const uint8_t settings = vlm_fuzz::peer_settings_byte(kind, 7, 0);
    for (int variant : {0, 1}) {
      seeds.add("row-" + kind_name + "-" + std::to_string(variant), {0, settings},
                vlm_fuzz::channel_bytes(writer, 91003, 0, [&](CHANLSYS *channel) {
                  vlm_fuzz::SampleRow sample(variant);
                  VLS_write_out_of_band_row(channel, &sample.row);
                }));
    }
    seeds.add("parameters-" + kind_name, {5, settings},
              vlm_fuzz::channel_bytes(writer, 91003, 0, [&](CHANLSYS *channel) {
                vlm_fuzz::SampleRow sample(0);
                VLS_write_parameter_data(channel, &sample.row);
              }));
    for (const auto &[name, object] : objects) {
      const auto &bytes = object;
      const vlm_fuzz::Bytes wire =
          vlm_fuzz::channel_bytes(writer, 91003, 0, [&](CHANLSYS *channel) {
            VL_BLOB_INFO blob{static_cast<int32_t>(bytes.size()),
                              const_cast<unsigned char *>(bytes.data())};
            VLS_write_direct_blob(channel, &blob);
          });
      for (uint8_t reader = 1; reader <= 4; ++reader)
        seeds.add("object-" + std::string(name) + "-" + kind_name + "-" + std::to_string(reader),
                  {reader, settings}, wire);
    }
  }
}
